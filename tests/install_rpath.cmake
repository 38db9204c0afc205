# An installed program loads the jsoncpp it was configured with. The jsoncpp
# package of this build (library files, headers, CMake package files) is
# copied into a prefix of its own, the project is configured against that
# prefix, its programs are built and installed, and the installed programs
# must resolve libjsoncpp inside the copy, not in the system's directories.
# CMake keeps only directories outside the project's source and build trees
# in the installed run path, so the work happens in a fresh temporary
# directory (mktemp, under TMPDIR if set), removed when the test passes.
#
#   cmake -DSOURCE_DIR=... -DGENERATOR=... -DCXX_COMPILER=...
#         -DJSONCPP_LIBRARY=... -DJSONCPP_INCLUDE_DIRS=...
#         -DJSONCPP_CONFIG_DIR=... -P install_rpath.cmake

function(run)
  execute_process(COMMAND ${ARGN}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# Whether text starts with start (paths may hold regular expression signs).
function(starts_with text start out_var)
  string(FIND "${text}" "${start}" position)
  if(position EQUAL 0)
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

execute_process(
  COMMAND mktemp -d -t jsoncpp-install-rpath.XXXXXX
  OUTPUT_VARIABLE WORK_DIR
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mktemp failed: ${status}")
endif()
message(STATUS "Working in ${WORK_DIR}")
set(prefix "${WORK_DIR}/jsoncpp")

# The package's own prefix: the directory that holds its library, headers
# and package files. The copy keeps their places below it, which the
# package files rely on.
set(package_prefix "${JSONCPP_CONFIG_DIR}")
set(package_paths "${JSONCPP_LIBRARY}" ${JSONCPP_INCLUDE_DIRS})
foreach(path IN LISTS package_paths)
  starts_with("${path}" "${package_prefix}/" inside)
  while(NOT inside)
    get_filename_component(package_prefix "${package_prefix}" DIRECTORY)
    if(package_prefix STREQUAL "/" OR package_prefix STREQUAL "")
      message(FATAL_ERROR "No common prefix for ${package_paths}")
    endif()
    starts_with("${path}" "${package_prefix}/" inside)
  endwhile()
endforeach()

# Copies a directory or the given files to the same place below the copy.
function(copy_into_prefix source_dir)
  file(RELATIVE_PATH relative "${package_prefix}" "${source_dir}")
  if(ARGN)
    file(COPY ${ARGN} DESTINATION "${prefix}/${relative}")
  else()
    get_filename_component(parent "${relative}" DIRECTORY)
    file(COPY "${source_dir}" DESTINATION "${prefix}/${parent}")
  endif()
endfunction()

# The library file with its soname and development links.
get_filename_component(library_dir "${JSONCPP_LIBRARY}" DIRECTORY)
get_filename_component(library_name "${JSONCPP_LIBRARY}" NAME)
string(REGEX REPLACE "\\.so.*$" ".so" library_stem "${library_name}")
file(GLOB library_files "${library_dir}/${library_stem}*")
copy_into_prefix("${library_dir}" ${library_files})
foreach(include_dir IN LISTS JSONCPP_INCLUDE_DIRS)
  copy_into_prefix("${include_dir}")
endforeach()
copy_into_prefix("${JSONCPP_CONFIG_DIR}")

include(ProcessorCount)
ProcessorCount(jobs)
if(jobs EQUAL 0)
  set(jobs 2)
endif()

run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/build"
    -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_INSTALL_PREFIX=${WORK_DIR}/install"
    -DBUILD_TESTING=OFF)
string(FIND "${output}" " from ${prefix}/" found)
if(found EQUAL -1)
  message(FATAL_ERROR "The nested build did not find the copied jsoncpp:\n${output}")
endif()
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/build" --target suite_runner jsoncpp_demo conformance_runner api_runner
    --parallel ${jobs})
run("${CMAKE_COMMAND}" --install "${WORK_DIR}/build" --component programs)

# What the dynamic loader would load, with no LD_LIBRARY_PATH to steer it.
set(ENV{LD_LIBRARY_PATH} "")
foreach(program suite_runner demo conformance_runner api_runner library_observer)
  set(installed "${WORK_DIR}/install/bin/${program}")
  run(ldd "${installed}")
  if(NOT output MATCHES "libjsoncpp[^ \n]* => ([^ \n]+)")
    message(FATAL_ERROR "${installed} does not load libjsoncpp:\n${output}")
  endif()
  set(loaded "${CMAKE_MATCH_1}")
  starts_with("${loaded}" "${prefix}/" inside)
  if(NOT inside)
    message(FATAL_ERROR "${installed} loads ${loaded}, not the copy in ${prefix}")
  endif()
  message(STATUS "${program} loads ${loaded}")
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
