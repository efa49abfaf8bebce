# Settings shared by every target of this project. Kept on the targets rather than set
# globally, so that a parent project that includes this tree is not affected.

set(KM_RESOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources")
cmake_path(ABSOLUTE_PATH KM_RESOURCE_DIR NORMALIZE)

# Where the window's module is installed below the prefix: the multiarch library folder of a
# Debian system, where a package keeps a private library without asking for ldconfig.
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(KM_MODULE_DIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/kestrine-mockup")
else()
    set(KM_MODULE_DIR "lib/kestrine-mockup")
endif()

function(km_target_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    # Every literal becomes a deliberate u"..."_s: the system's texts hold em dashes and emoji.
    target_compile_definitions(${target} PUBLIC
        QT_NO_CAST_FROM_ASCII
        QT_NO_CAST_TO_ASCII
        QT_NO_CAST_FROM_BYTEARRAY
        QT_NO_URL_CAST_FROM_STRING
        QT_NO_KEYWORDS)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        # Designated initialisers leave the other members at their defaults on purpose.
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                                                 -Wno-missing-field-initializers)
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT APPLE)
        # The hardening a distribution builds its own packages with. Fortified functions need
        # an optimised build.
        target_compile_options(${target} PRIVATE -fstack-protector-strong
            "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
        target_link_options(${target} PRIVATE "LINKER:-z,relro" "LINKER:-z,now")
    endif()
    if(KESTRINE_MOCKUP_SANITIZERS)
        # A finding stops the program like a crash, so that no test can pass over it.
        list(JOIN KESTRINE_MOCKUP_SANITIZERS "," sanitizers)
        target_compile_options(${target} PRIVATE -fsanitize=${sanitizers}
                                                 -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=${sanitizers})
    endif()
endfunction()

# The fake-name list and the header icon travel next to every built program, which is where
# the program looks for them when it runs unpackaged.
function(km_copy_resources target)
    file(GLOB resources CONFIGURE_DEPENDS "${KM_RESOURCE_DIR}/*")
    foreach(resource IN LISTS resources)
        get_filename_component(name "${resource}" NAME)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different "${resource}"
                    "$<TARGET_FILE_DIR:${target}>/${name}"
            VERBATIM)
    endforeach()
endfunction()
