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

# fail_on_unknown(FUNCTION PREFIX LIST_KEYWORD...): stops the configuration
# when the call of FUNCTION held arguments cmake_parse_arguments did not
# take, or a word in capitals in one of the lists, which is a keyword the
# function does not know (LINKS after SOURCES would otherwise be taken for a
# source file).
macro(fail_on_unknown function prefix)
  if(${prefix}_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR
      "${function}: unknown arguments: ${${prefix}_UNPARSED_ARGUMENTS}")
  endif()
  foreach(_keyword ${ARGN})
    foreach(_value IN LISTS ${prefix}_${_keyword})
      if(_value MATCHES "^[A-Z][A-Z_]*$")
        message(FATAL_ERROR "${function}: unknown keyword ${_value}")
      endif()
    endforeach()
  endforeach()
endmacro()

# add_conformance_part(NAME SOURCES file... [PUBLIC target...]
#                      [PRIVATE target...] [ROOT dir]): one folder of the
# conformance runner as the static library conformance_NAME, its includes
# rooted at ROOT ("#include "reports/junit_report.h""). ROOT defaults to
# CONFORMANCE_SOURCE_ROOT, which conformance/CMakeLists.txt sets, so that
# the folders need not repeat it.
function(add_conformance_part name)
  cmake_parse_arguments(PARSE_ARGV 1 PART "" "ROOT" "SOURCES;PUBLIC;PRIVATE")
  fail_on_unknown("add_conformance_part(${name})" PART SOURCES PUBLIC PRIVATE)
  if(NOT PART_SOURCES)
    message(FATAL_ERROR "add_conformance_part(${name}): no SOURCES")
  endif()
  if(NOT DEFINED PART_ROOT)
    set(PART_ROOT ${CONFORMANCE_SOURCE_ROOT})
  endif()
  if(NOT PART_ROOT)
    message(FATAL_ERROR "add_conformance_part(${name}): no ROOT, and "
                        "CONFORMANCE_SOURCE_ROOT is not set")
  endif()
  add_library(conformance_${name} STATIC ${PART_SOURCES})
  target_include_directories(conformance_${name} PUBLIC ${PART_ROOT})
  target_link_libraries(conformance_${name}
    PUBLIC ${PART_PUBLIC}
    PRIVATE ${PART_PRIVATE} jsoncpp_conformance_options)
endfunction()

# add_preload_shim(TARGET SOURCES file... [LINKS target...]
#                  [INCLUDES dir...] [WITHOUT_JSONCPP] [UNSANITIZED]): a
# library of our own preloaded (LD_PRELOAD) in front of jsoncpp, or with
# WITHOUT_JSONCPP only in front of the C library, to make it misbehave on
# purpose. UNSANITIZED: built without the sanitizers even in a sanitized
# tree, for programs built apart from it (scripts/fuzz.sh's), which a
# preloaded sanitizer runtime would not come first in. Only where
# PRELOAD_UNAVAILABLE is empty; elsewhere the tests that need it are
# registered with add_skipped_test(NAME "${PRELOAD_UNAVAILABLE}"), or, in a
# test program, skip on its SHIM_UNAVAILABLE (see add_runner_tests).
function(add_preload_shim target)
  cmake_parse_arguments(PARSE_ARGV 1 SHIM "WITHOUT_JSONCPP;UNSANITIZED" ""
                        "SOURCES;LINKS;INCLUDES")
  fail_on_unknown("add_preload_shim(${target})" SHIM SOURCES LINKS INCLUDES)
  if(PRELOAD_UNAVAILABLE)
    message(FATAL_ERROR "add_preload_shim(${target}): shims cannot be "
                        "preloaded here: ${PRELOAD_UNAVAILABLE}")
  endif()
  add_library(${target} MODULE ${SHIM_SOURCES})
  target_include_directories(${target} PRIVATE ${SHIM_INCLUDES})
  if(NOT SHIM_WITHOUT_JSONCPP)
    target_link_libraries(${target} PRIVATE ${JSONCPP_TARGET})
  endif()
  target_link_libraries(${target} PRIVATE ${SHIM_LINKS} ${CMAKE_DL_LIBS}
                                          jsoncpp_conformance_options)
  if(SHIM_UNSANITIZED AND JSONCPP_CONFORMANCE_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
