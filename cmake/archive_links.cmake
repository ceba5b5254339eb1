# A library linked from its archives by an executable whose ORLITH_LINK_ARCHIVES
# property is on, and from its shared library by every other (the tests above all).
# Each shared library costs a start its mapping, relocations and symbol lookups:
# about 1.3 ms for these six (ICU is two) on every run of a headless tool.
include_guard(GLOBAL)

# orlith_archive_or_shared(NAME SHARED target ARCHIVES a.a... [WITH link items...]):
# the target orlith_link_NAME. WITH names what the archives need linked after them.
function(orlith_archive_or_shared name)
  cmake_parse_arguments(ARG "" "SHARED" "ARCHIVES;WITH" ${ARGN})
  set(target orlith_link_${name})
  if(TARGET ${target})
    return()
  endif()
  add_library(${target} INTERFACE)
  set(archives "$<BOOL:$<TARGET_PROPERTY:ORLITH_LINK_ARCHIVES>>")
  target_link_libraries(${target} INTERFACE "$<$<NOT:${archives}>:${ARG_SHARED}>")
  foreach(archive ${ARG_ARCHIVES})
    string(MAKE_C_IDENTIFIER "ORLITH_ARCHIVE_${archive}" var)
    find_library(${var} NAMES ${archive} REQUIRED)
    target_link_libraries(${target} INTERFACE "$<${archives}:${${var}}>")
  endforeach()
  foreach(item ${ARG_WITH})
    target_link_libraries(${target} INTERFACE "$<${archives}:${item}>")
  endforeach()
endfunction()
