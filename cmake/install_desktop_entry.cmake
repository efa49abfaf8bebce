# Part of `cmake --install`: writes the desktop entry with the full path of the installed
# program, so that a launcher starts it also where PREFIX/bin is not on the desktop's PATH.
set(program "${CMAKE_INSTALL_PREFIX}/bin/kestrine-mockup")
# Inside the quotes of an Exec key these would need escapes of two kinds; no prefix needs them.
if(program MATCHES "[\"`$\\\\%]")
    message(FATAL_ERROR "no desktop entry for a prefix that holds \" ` $ \\ or %: ${CMAKE_INSTALL_PREFIX}")
endif()
file(READ "${KM_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@PROGRAM@" "\"${program}\"" entry "${entry}")
file(WRITE "${KM_DESKTOP_STAGING}/kestrine-mockup.desktop" "${entry}")
file(INSTALL "${KM_DESKTOP_STAGING}/kestrine-mockup.desktop"
    DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
