# libs/pages lies below the engine and the window: no file of it (library or
# tests) includes a header of either.
#   cmake -DROOT=<source dir> -P check_pages_layer.cmake

cmake_minimum_required(VERSION 3.25)

set(faults "")
file(GLOB_RECURSE files ${ROOT}/libs/pages/*.h ${ROOT}/libs/pages/*.cpp)
foreach(file ${files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]orlith_(engine|ui)/")
  foreach(line ${includes})
    string(APPEND faults "${file}: the pages may not include the engine or the window: ${line}\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()
