# `cmake --install` puts the program where the desktop finds it. The program finds its
# resources relative to itself (PREFIX/bin → PREFIX/share/kestrine-mockup), so the layout is
# fixed here rather than taken from GNUInstallDirs.
install(TARGETS kestrine-mockup
    RUNTIME DESTINATION bin
    BUNDLE DESTINATION .)  # macOS: PREFIX/kestrine mockup.app, which holds its resources

if(APPLE)
    # Qt goes into the installed bundle, so that it runs on a Mac without Homebrew's Qt.
    find_program(KM_MACDEPLOYQT NAMES macdeployqt macdeployqt6
        HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}"
              "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}")
    install(CODE "set(KM_MACDEPLOYQT [[${KM_MACDEPLOYQT}]])")
    install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/deploy_qt_into_bundle.cmake")
else()
    # The window's module, where the program's run path looks for it.
    install(TARGETS kestrine-mockup-window LIBRARY DESTINATION "${KM_MODULE_DIR}")
    # The man page, compressed as man pages are kept, and the completions where each shell
    # looks for them under a prefix.
    install(FILES "${KM_DOCS_DIR}/kestrine-mockup.1.gz" DESTINATION share/man/man1)
    # What a distribution keeps of every package: its licence and its history.
    install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${KM_DOCS_DIR}/changelog.gz"
        DESTINATION share/doc/kestrine-mockup)
    install(FILES "${KM_DOCS_DIR}/kestrine-mockup.bash"
        DESTINATION share/bash-completion/completions RENAME kestrine-mockup)
    install(FILES "${KM_DOCS_DIR}/_kestrine-mockup" DESTINATION share/zsh/site-functions)
    install(FILES "${KM_DOCS_DIR}/kestrine-mockup.fish"
        DESTINATION share/fish/vendor_completions.d)
    file(GLOB km_resources CONFIGURE_DEPENDS "${KM_RESOURCE_DIR}/*")
    install(FILES ${km_resources} DESTINATION share/kestrine-mockup)
    # The header icon is 256×256 already, the size the icon theme's folder names.
    install(FILES "${KM_RESOURCE_DIR}/Orlo.png"
        DESTINATION share/icons/hicolor/256x256/apps
        RENAME kestrine-mockup.png)

    # The desktop entry names the installed program by its full path, which only the install
    # step knows (--prefix may differ from the configured prefix).
    install(CODE "
        set(KM_DESKTOP_TEMPLATE [[${PROJECT_SOURCE_DIR}/packaging/kestrine-mockup.desktop.in]])
        set(KM_DESKTOP_STAGING [[${PROJECT_BINARY_DIR}/packaging]])
    ")
    install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/install_desktop_entry.cmake")
endif()
