# `make uninstall`: removes the files that `cmake --install` listed in its manifest, then each
# folder of theirs below the prefix that is left empty, deepest first. Nothing else is
# touched: a folder that holds anything of the user's stays.
# Run as: cmake -DKM_MANIFEST=<build>/install_manifest.txt -DKM_PREFIX=<prefix> -P uninstall.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${KM_MANIFEST}")
    message(FATAL_ERROR "nothing to uninstall: ${KM_MANIFEST} is missing (make install writes it)")
endif()
file(STRINGS "${KM_MANIFEST}" files)
cmake_path(ABSOLUTE_PATH KM_PREFIX NORMALIZE OUTPUT_VARIABLE prefix)
string(REGEX REPLACE "/+$" "" prefix "${prefix}")

set(folders "")
foreach(path IN LISTS files)
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
        message(STATUS "Removing: ${path}")
        file(REMOVE "${path}")
    endif()
    # Every folder between the file and the prefix, which may be left empty.
    cmake_path(GET path PARENT_PATH folder)
    string(FIND "${folder}" "${prefix}/" at)
    while(at EQUAL 0)
        list(APPEND folders "${folder}")
        cmake_path(GET folder PARENT_PATH folder)
        string(FIND "${folder}" "${prefix}/" at)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
# The longest paths first, so that a folder's children go before it.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    file(GLOB entries LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(IS_DIRECTORY "${folder}" AND NOT entries)
        message(STATUS "Removing empty folder: ${folder}")
        file(REMOVE_RECURSE "${folder}")  # empty, as just seen
    endif()
endforeach()
