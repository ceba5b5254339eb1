# The include rules of libs/model's areas (docs/model.md): an area
# includes only itself and the areas below it, doc/ may include every area, and
# nothing outside doc/ reaches the JSON engine or nlohmann, directly or through
# another library's header.
#   cmake -DCXX=<compiler> -DROOT=<source dir> -DOUT=<scratch dir> -P check_model_areas.cmake

cmake_minimum_required(VERSION 3.25)

set(model ${ROOT}/libs/model)
set(below_style style)
set(below_store store style)
set(below_features features style)
set(below_sheet sheet store features style)
set(below_scan scan sheet store features style)
set(json_forms "orlith_core/json/|orlith_core/[a-z_]+_json\\.h|nlohmann")

set(faults "")
foreach(area style store features sheet scan)
  file(GLOB_RECURSE files ${model}/include/orlith_model/${area}/* ${model}/src/${area}/*)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include")
    foreach(line ${includes})
      if(line MATCHES "orlith_model/([a-z_]+)/" AND NOT CMAKE_MATCH_1 IN_LIST below_${area})
        string(APPEND faults "${file}: ${area} may not include ${CMAKE_MATCH_1}/: ${line}\n")
      endif()
      if(line MATCHES "${json_forms}")
        string(APPEND faults "${file}: only doc/ reaches the JSON forms: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Every header outside doc/ at once, with the tree of what it pulls in.
file(GLOB_RECURSE headers RELATIVE ${model}/include ${model}/include/orlith_model/*.h)
list(FILTER headers EXCLUDE REGEX "^orlith_model/doc/")
set(unit ${OUT}/model_record_headers.cpp)
list(TRANSFORM headers REPLACE "(.+)" "#include \"\\1\"\n" OUTPUT_VARIABLE lines)
string(JOIN "" text ${lines})
file(WRITE ${unit} "${text}")
file(GLOB include_dirs LIST_DIRECTORIES true ${ROOT}/libs/*/include)
list(TRANSFORM include_dirs PREPEND -I)
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -H ${include_dirs} ${unit}
                RESULT_VARIABLE status ERROR_VARIABLE tree)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the record headers do not compile:\n${tree}")
endif()
string(REGEX MATCHALL "[^\n]*(${json_forms})[^\n]*" pulled "${tree}")
foreach(header ${pulled})
  string(APPEND faults "a record header pulls in ${header}\n")
endforeach()

if(faults)
  message(FATAL_ERROR "${faults}")
endif()
