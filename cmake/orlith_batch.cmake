# cmake -DOUT=<file> -DSOURCES=<files> -P orlith_batch.cmake
# Writes OUT, one translation unit of several test or benchmark files: first
# every header the files include, then each file inside a namespace of its
# own. The files' own #include lines then find their headers already read, and
# what a file declares (its anonymous namespace, its using-directives) stays
# in its namespace, so two files may both have a helper `n` or a `struct Case`.
# A file that must stand outside any namespace (cmake/orlith_alone.cmake)
# cannot be held so; orlith_batches compiles it alone.
include(${CMAKE_CURRENT_LIST_DIR}/orlith_alone.cmake)
set(includes "")
set(body "")
foreach(source ${SOURCES})
  get_filename_component(dir ${source} DIRECTORY)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    # Golden rows and other fragments belong where the file includes them.
    if(line MATCHES "\\.inc[\">]")
      continue()
    endif()
    # A quoted name is found beside its includer first, which this file is not.
    if(line MATCHES "\"([^\"]+)\"")
      if(EXISTS ${dir}/${CMAKE_MATCH_1})
        set(line "#include \"${dir}/${CMAKE_MATCH_1}\"")
      endif()
    endif()
    string(STRIP "${line}" line)
    list(FIND includes "${line}" seen)
    if(seen EQUAL -1)
      list(APPEND includes "${line}")
    endif()
  endforeach()
  file(STRINGS ${source} alone REGEX "${ORLITH_ALONE_REGEX}")
  if(alone)
    string(APPEND body "#error \"${source} must be compiled alone: run cmake again\"\n")
  endif()
  get_filename_component(stem ${source} NAME_WE)
  string(MAKE_C_IDENTIFIER "${stem}" stem)
  string(APPEND body "namespace orlith_file_${stem} {\n#include \"${source}\"\n}  // namespace orlith_file_${stem}\n")
endforeach()
string(REPLACE ";" "\n" includes "${includes}")
# A class of a file's namespace may derive from one of its anonymous namespace:
# g++ warns of that in headers, which an included file seems to be.
file(WRITE ${OUT}.new "// Made by cmake/orlith_batch.cmake.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"
#endif
${includes}

${body}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
