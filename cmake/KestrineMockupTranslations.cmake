# The program's translations: translations/kestrine-mockup_<language>.ts, made and kept up to
# date by lupdate from the texts of src/, built into .qm files by lrelease at build time and
# embedded in the resources (":/i18n") of the library that loads them, so that the program and
# its package carry them without a file of their own.
#
#   cmake --build build --target update_translations    runs lupdate over src/ for every .ts
#
# kestrine-mockup_en.ts holds only the English plural forms ("%n track(s)"); the other
# languages hold every text.

find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)

set(KM_TRANSLATIONS_DIR "${PROJECT_SOURCE_DIR}/translations")
file(GLOB KM_TRANSLATION_FILES CONFIGURE_DEPENDS "${KM_TRANSLATIONS_DIR}/kestrine-mockup_*.ts")

function(km_add_translations target)
    qt_add_lrelease(${target}
        TS_FILES ${KM_TRANSLATION_FILES}
        QM_FILES_OUTPUT_VARIABLE qm_files
        OPTIONS -silent)
    qt_add_resources(${target} km_translations
        PREFIX "/i18n"
        BASE "${CMAKE_CURRENT_BINARY_DIR}"
        FILES ${qm_files})

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h")
    foreach(ts_file IN LISTS KM_TRANSLATION_FILES)
        get_filename_component(name "${ts_file}" NAME_WE)
        set(options -no-obsolete -locations none)
        if(name MATCHES "_en$")
            list(APPEND options -pluralonly)
        endif()
        add_custom_target(${name}_sources)
        qt_add_lupdate(${name}_sources
            TS_FILES "${ts_file}"
            SOURCES ${sources}
            INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/src"
            OPTIONS ${options})
    endforeach()
endfunction()
