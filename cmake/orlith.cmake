# Shared build rules for the project's libraries, tests and benchmarks.

find_package(GTest REQUIRED)
include(GoogleTest)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ collects its garbage each time its heap doubles past 128 MB, a tenth
  # of a test batch's time. Collecting only past 4 GiB saves that for up to
  # three quarters more memory, which the compile pool below leaves room for.
  add_compile_options(--param=ggc-min-expand=1000 --param=ggc-min-heapsize=4194304)
endif()
# A compile takes up to 4.5 GB (a batch of tests under the sanitizers): ninja
# runs no more compiles at once than memory holds at 3 GB each, a mix of
# batches and the lighter library files.
cmake_host_system_information(RESULT orlith_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR orlith_compile_jobs "${orlith_memory_mb} / 3072")
if(orlith_compile_jobs LESS 1)
  set(orlith_compile_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS orlith_compile=${orlith_compile_jobs})
set(CMAKE_JOB_POOL_COMPILE orlith_compile)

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
if(ORLITH_PCH)
  # A precompiled header the compiler cannot use is read again as text: slow, so an error.
  list(APPEND ORLITH_WARNINGS -Winvalid-pch)
endif()
if(ORLITH_WERROR)
  list(APPEND ORLITH_WARNINGS -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # At -O3 g++ 12 reports false -Wrestrict and -Wstringop-overread inside
  # std::string wherever a literal is joined to a string (the first is GCC bug
  # 105651, fixed in later releases); other builds and clang keep both warnings.
  list(APPEND ORLITH_WARNINGS $<$<CONFIG:Release>:-Wno-restrict> $<$<CONFIG:Release>:-Wno-stringop-overread>)
endif()
if(ORLITH_SANITIZE)
  # The sanitizer build checks behaviour and the normal build the warnings, so
  # this one reports none: it compiles at -O1 (below) and gives the libraries
  # precompiled headers too, under both of which g++ 12 raises false warnings.
  set(ORLITH_WARNINGS -w)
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
  # The sanitizers' check data holds millions of pointers, each a relocation of
  # 24 bytes: packed, they shrink every executable by about a quarter, which is
  # what keeps the two builds of a CI run within a small disk.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" orlith_links_packed_relocations)
  if(orlith_links_packed_relocations)
    add_link_options(-Wl,-z,pack-relative-relocs)
  endif()
endif()
if(ORLITH_FUZZ)
  # Coverage for libFuzzer in every target; only the fuzz executables link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  # Tests and benchmarks run optimised with assertions on: a check compiled out
  # of the test build is a check nothing runs.
  # Under the sanitizers -Og: with their checks g++ compiles a third faster
  # there than at -O1, every check kept, and the tests run as fast.
  if(ORLITH_SANITIZE)
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-Og -g1" CACHE STRING "" FORCE)
  else()
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1" CACHE STRING "" FORCE)
  endif()
endif()

# Test and benchmark executables compile their files in batches (a unity build:
# the shared headers and templates are compiled once a batch, not once a file).
# Each file sits in a namespace of its own in its batch (cmake/orlith_batch.cmake),
# so files need not keep their helpers' names apart.
set(ORLITH_UNITY_BATCH 8 CACHE STRING "Files in one batch of a test or benchmark executable's unity build")
# Library files are compiled in batches too, by CMake's own unity build: a
# batch shares one parse of the heavy headers its files reach. They are not
# wrapped in namespaces, so a library file's file-local names must differ from
# those of every other file of its library (docs/architecture.md, "Build time").
# 16 files parse the shared headers half as often as 8; an edited file then
# recompiles with 15 others.
set(ORLITH_LIBRARY_BATCH 16 CACHE STRING "Files in one batch of a library's unity build")

# orlith_library_batches(<target>)
# The library's files compiled in batches of ORLITH_LIBRARY_BATCH.
function(orlith_library_batches target)
  if(NOT ORLITH_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORLITH_LIBRARY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ takes every file a batch includes for a header, and warns when a class
    # of a header holds a member of an anonymous namespace, as library files' classes may.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The headers that at least a quarter of `sources` (and at least two) include,
# as target_precompile_headers takes them: <system.h>, "orlith_<lib>/header.h"
# or "local.h" found in one of `dirs`.
function(orlith_shared_includes out dirs)
  set(headers "")
  list(LENGTH ARGN files)
  math(EXPR needed "(${files} + 3) / 4")
  if(needed LESS 2)
    set(needed 2)
  endif()
  foreach(source ${ARGN})
    file(STRINGS ${source} lines REGEX "^#include [<\"][^>\"]+[>\"]")
    list(REMOVE_DUPLICATES lines)
    foreach(line ${lines})
      string(REGEX REPLACE "^#include ([<\"][^>\"]+[>\"]).*" "\\1" header "${line}")
      string(MAKE_C_IDENTIFIER "${header}" key)
      if(NOT DEFINED count_${key})
        set(count_${key} 0)
        list(APPEND headers "${header}")
      endif()
      math(EXPR count_${key} "${count_${key}} + 1")
    endforeach()
  endforeach()
  set(shared "")
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER "${header}" key)
    # Generated tables and golden rows are a file's own, never a shared header.
    if(count_${key} LESS needed OR header MATCHES "\\.inc[>\"]$")
      continue()
    endif()
    if(header MATCHES "^\"" AND NOT header MATCHES "^\"orlith_[a-z_]+/")
      string(REGEX REPLACE "^\"(.*)\"$" "\\1" name "${header}")
      set(found FALSE)
      foreach(dir ${dirs})
        if(EXISTS ${dir}/${name})
          set(found TRUE)
        endif()
      endforeach()
      if(NOT found)
        continue()  # relative to its includer, which the precompiled header is not
      endif()
    endif()
    list(APPEND shared "${header}")
  endforeach()
  set(${out} ${shared} PARENT_SCOPE)
endfunction()

# The standard headers most files include, directly or through the project's
# headers: the precompiled headers of tests and benchmarks hold them.
set(ORLITH_STD_PCH <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <limits> <map>
    <memory> <optional> <span> <stdexcept> <string> <string_view> <tuple> <unordered_map> <utility>
    <variant> <vector>)

# g++ 12 reads the standard library from a precompiled header without
# remembering it is a system header, and then reports its own false
# -Warray-bounds, -Wstringop-overflow and -Wmaybe-uninitialized inside
# std::string and std::variant (and at -O3 -Wrestrict); clang, and the
# libraries, which have no precompiled header, keep all four.
function(orlith_pch_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-maybe-uninitialized
                           -Wno-restrict)
  endif()
endfunction()

# orlith_precompile(<target> [<headers>...])
# A precompiled header of the standard headers, the given ones and those a
# quarter of the target's files include.
function(orlith_precompile target)
  if(NOT ORLITH_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(files "")
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    if(source MATCHES "\\.cpp$" AND EXISTS ${source})
      list(APPEND files ${source})
    endif()
  endforeach()
  get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
  orlith_shared_includes(shared "${dirs}" ${files})
  set(headers ${ARGN} ${ORLITH_STD_PCH} ${shared})
  list(REMOVE_DUPLICATES headers)
  target_precompile_headers(${target} PRIVATE ${headers})
  orlith_pch_warnings(${target})
endfunction()

# orlith_batches(<target>)
# The target's test or benchmark files (*_test.cpp, *_bench.cpp) compiled in
# batches of ORLITH_UNITY_BATCH; a file that must stand outside any namespace
# (cmake/orlith_alone.cmake), and every other file, compiles alone.
include(${CMAKE_CURRENT_LIST_DIR}/orlith_alone.cmake)
function(orlith_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batchable "")
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    if(NOT source MATCHES "_(test|bench)\\.cpp$" OR NOT EXISTS ${source})
      continue()
    endif()
    file(STRINGS ${source} alone REGEX "${ORLITH_ALONE_REGEX}")
    if(NOT alone)
      list(APPEND batchable ${source})
    endif()
  endforeach()
  list(LENGTH batchable count)
  if(count LESS 2)
    return()
  endif()
  set_source_files_properties(${batchable} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  set(script ${PROJECT_SOURCE_DIR}/cmake/orlith_batch.cmake)
  math(EXPR last "${count} - 1")
  foreach(first RANGE 0 ${last} ${ORLITH_UNITY_BATCH})
    list(SUBLIST batchable ${first} ${ORLITH_UNITY_BATCH} batch)
    math(EXPR index "${first} / ${ORLITH_UNITY_BATCH}")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches/batch_${index}.cpp)
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DSOURCES=${batch}" -P ${script}
                       DEPENDS ${batch} ${script} VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()

# orlith_test_executable(<target> [BENCHMARK] [REUSE_PCH <target>])
# Build rules of a test or benchmark executable whose sources are already
# added: warnings, a unity build, and a precompiled header of GoogleTest and
# the headers its files share, or the one of REUSE_PCH, a target compiled
# with the same flags. A test's own files compile at -Og: the code under test
# is the libraries', optimised as shipped, and -Og compiles a test batch in
# about two thirds of the time -O2 takes. Benchmarks (BENCHMARK) time their
# own loops too, so they keep the libraries' level.
function(orlith_test_executable target)
  cmake_parse_arguments(ARG "BENCHMARK" "REUSE_PCH" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${ORLITH_WARNINGS})
  if(NOT ARG_BENCHMARK AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${target} PRIVATE -Og)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(ORLITH_PCH AND ARG_REUSE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_PCH})
    orlith_pch_warnings(${target})
  else()
    orlith_precompile(${target} <gtest/gtest.h>)
  endif()
  if(ORLITH_UNITY)
    orlith_batches(${target})
  endif()
endfunction()

# orlith_test_shards(<target> <shards> [COMMAND <launcher>...] [PROPERTIES <property> <value>...])
# ctest tests <target>.shard_0 ... running the test executable whole, split by
# GoogleTest's sharding so that ctest runs the shards side by side. One process
# per test would spend most of its time starting, several times more under the
# sanitizers. A single test runs with the executable's --gtest_filter.
set(ORLITH_TEST_SHARDS 4 CACHE STRING "ctest tests each test executable of a library is split into")
function(orlith_test_shards target shards)
  cmake_parse_arguments(ARG "" "" "COMMAND;PROPERTIES" ${ARGN})
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}.shard_${shard} COMMAND ${ARG_COMMAND} $<TARGET_FILE:${target}>)
    set_tests_properties(${target}.shard_${shard} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}" ${ARG_PROPERTIES})
  endforeach()
endfunction()

# orlith_library(NAME <short> [DEPS <targets>...] [TEST_DEPS <targets>...] [EXCLUDE <folders>...]
#                [PCH <headers>...])
# A static library from libs/<short>/src/**/*.cpp, but for the EXCLUDE folders
# of src/, with public headers in include/, plus one test executable from
# tests/*.cpp when there are any. In the sanitizer build the library has a
# precompiled header of the PCH headers (the heavy ones many of its files
# reach), the standard ones and those a quarter of its files include.
function(orlith_library short)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;EXCLUDE;PCH" ${ARGN})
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
  orlith_library_batches(${target})
  if(ORLITH_SANITIZE)
    orlith_precompile(${target} ${ARG_PCH})
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    add_executable(${target}_tests ${tests})
    target_include_directories(${target}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    # Test data is found through this, not __FILE__, which ccache may make relative.
    target_compile_definitions(${target}_tests PRIVATE ORLITH_TESTS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest_main GTest::gmock)
    orlith_test_executable(${target}_tests)
    orlith_test_shards(${target}_tests ${ORLITH_TEST_SHARDS})
  endif()
endfunction()
