# Part of `cmake --install` on macOS: macdeployqt copies Qt's frameworks and plugins into the
# installed bundle and points the program at them. The changed binaries must then be signed
# again to start on Apple silicon; without a developer identity the signature is ad hoc.
set(bundle "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/kestrine mockup.app")
if(NOT KM_MACDEPLOYQT)
    message(FATAL_ERROR "macdeployqt was not found beside Qt, so the installed bundle would "
                        "need Homebrew's Qt to run: install Qt with scripts/install-deps.sh")
endif()
message(STATUS "Putting Qt into ${bundle} with ${KM_MACDEPLOYQT}")
execute_process(COMMAND "${KM_MACDEPLOYQT}" "${bundle}" -always-overwrite
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND codesign --force --deep --sign - "${bundle}"
    COMMAND_ERROR_IS_FATAL ANY)
