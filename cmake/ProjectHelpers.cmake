# Pieces that several folders of the project need, written once.

# JSONCPP_LIBRARY: the imported target of the jsoncpp library file itself
# (JsonCpp::JsonCpp may be an interface target that only names it), and
# JSONCPP_LIBRARY_TYPE: its type, SHARED_LIBRARY for a shared library.
# PRELOAD_UNAVAILABLE: empty when shims can be preloaded in front of the
# library (LD_PRELOAD on Linux, a shared jsoncpp), else why not.
function(find_jsoncpp_library_file)
  set(library ${JSONCPP_TARGET})
  get_target_property(type ${library} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(library ${library} INTERFACE_LINK_LIBRARIES)
    list(GET library 0 library)
    set(type "")
    if(TARGET ${library})
      get_target_property(type ${library} TYPE)
    endif()
  endif()
  set(unavailable "")
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(unavailable "LD_PRELOAD is only used on Linux")
  elseif(NOT type STREQUAL "SHARED_LIBRARY")
    set(unavailable "jsoncpp is not a shared library (${type})")
  endif()
  set(JSONCPP_LIBRARY ${library} PARENT_SCOPE)
  set(JSONCPP_LIBRARY_TYPE ${type} PARENT_SCOPE)
  set(PRELOAD_UNAVAILABLE "${unavailable}" PARENT_SCOPE)
endfunction()

# add_skipped_test(NAME REASON): a test that cannot run here, listed by
# ctest as skipped with the reason rather than left out silently.
function(add_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED: ")
endfunction()

# add_conformance_part(NAME SOURCE... [LINKS ...]): one folder of the
# conformance runner as a static library conformance_NAME, its includes
# rooted at conformance/ ("#include "reports/junit_report.h"").
function(add_conformance_part name)
  cmake_parse_arguments(PART "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(conformance_${name} STATIC ${PART_SOURCES})
  target_include_directories(conformance_${name} PUBLIC ${CONFORMANCE_SOURCE_ROOT})
  target_link_libraries(conformance_${name}
    PUBLIC ${PART_PUBLIC}
    PRIVATE ${PART_PRIVATE} jsoncpp_conformance_options)
endfunction()
