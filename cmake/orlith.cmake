# Shared build rules for the project's libraries, tests and benchmarks.

find_package(GTest REQUIRED)
include(GoogleTest)

# Results must not depend on fused multiply-add or on the machine that built them.
add_compile_options(-ffp-contract=off)
get_cmake_property(orlith_variables VARIABLES)
foreach(var IN LISTS orlith_variables)
  if(var MATCHES "^CMAKE_CXX_FLAGS" AND "${${var}}" MATCHES "-march=native")
    message(FATAL_ERROR "${var} contains -march=native: results would depend on the build machine.")
  endif()
endforeach()

set(ORLITH_WARNINGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Brace elision in aggregate tables is standard C++; clang still asks for the braces.
  list(APPEND ORLITH_WARNINGS -Wno-missing-braces)
endif()
if(ORLITH_WERROR)
  list(APPEND ORLITH_WARNINGS -Werror)
endif()
if(ORLITH_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ORLITH_FUZZ needs clang and libFuzzer, not ${CMAKE_CXX_COMPILER_ID}: "
                      "configure a new build folder with CXX=clang++ (fuzz/run does).")
endif()
if(ORLITH_SANITIZE OR ORLITH_FUZZ)
  # Any report stops the test: undefined behaviour is a fault, not a warning.
  set(orlith_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_options(${orlith_sanitizers} -fno-omit-frame-pointer)
  add_link_options(${orlith_sanitizers})
endif()
if(ORLITH_FUZZ)
  # Coverage for libFuzzer in every target; only the fuzz executables link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  # Tests and benchmarks run optimised with assertions on: a check compiled out
  # of the test build is a check nothing runs.
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1" CACHE STRING "" FORCE)
endif()

# orlith_library(NAME <short> [DEPS <targets>...] [TEST_DEPS <targets>...] [EXCLUDE <folders>...])
# A static library from libs/<short>/src/**/*.cpp, but for the EXCLUDE folders
# of src/, with public headers in include/, plus one test executable from
# tests/*.cpp when there are any.
function(orlith_library short)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
  set(target orlith_${short})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/src/${folder}/")
  endforeach()
  if(NOT sources)
    return()  # the library has no code yet
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                         PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${ORLITH_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    add_executable(${target}_tests ${tests})
    target_include_directories(${target}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    # Test data is found through this, not __FILE__, which ccache may make relative.
    target_compile_definitions(${target}_tests PRIVATE ORLITH_TESTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
    target_compile_options(${target}_tests PRIVATE ${ORLITH_WARNINGS})
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${target}_tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
