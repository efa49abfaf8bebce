# `make package`: what `cmake --install` puts in place, as a package a DJ installs without
# building. On Debian and Ubuntu a .deb (into /usr, with the libraries it needs as its
# dependencies); on macOS a .dmg that holds the bundle with Qt inside, to drag into
# Applications.
set(CPACK_PACKAGE_NAME kestrine-mockup)
set(CPACK_PACKAGE_VENDOR "kestrine")
set(CPACK_PACKAGE_CONTACT "kestrine mockup developers <mockup@kestrine.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 80 characters, as a package's description is shown in a terminal.
set(CPACK_PACKAGE_DESCRIPTION
    "Drop a Traktor history playlist on its window and it writes a mockup copy
beside it in which every track shows an invented “Artist - Title”, so that a
set list can be shown in screenshots while the music still plays. It also runs
from a terminal.")
set(CPACK_STRIP_FILES ON)

if(APPLE)
    set(CPACK_GENERATOR DragNDrop)
    set(CPACK_DMG_VOLUME_NAME "kestrine mockup")
    set(CPACK_PACKAGE_FILE_NAME "kestrine-mockup-${PROJECT_VERSION}")
else()
    set(CPACK_GENERATOR DEB)
    # Installed into a staging folder through DESTDIR, the install step sees /usr as its
    # prefix, so the desktop entry names /usr/bin/kestrine-mockup and not that folder.
    set(CPACK_SET_DESTDIR ON)
    set(CPACK_INSTALL_PREFIX /usr)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION sound)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The window's emoji; without the font they show as boxes.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-color-emoji)
endif()

include(CPack)
