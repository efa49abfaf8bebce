# Fails when a folder of src includes a header of a folder above it, so that the history files
# and the name methods stay usable without the jobs, and nothing of the core needs the window
# or the terminal. Run as: cmake -DSOURCE_DIR=<src> -P layers.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_base base)
set(allowed_nml base nml)
set(allowed_names base nml names)
set(allowed_jobs base nml names jobs)

set(faults "")
foreach(folder IN ITEMS base nml names jobs)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"/]+)/.*$" "\\1" included "${line}")
            if(NOT included IN_LIST allowed_${folder})
                file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
                string(APPEND faults "\n  ${name}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "a folder includes from a folder above it:${faults}")
endif()
