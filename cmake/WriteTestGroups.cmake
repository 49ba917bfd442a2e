# Writes the CTest file of one test program: a test per suite (per parameter, for a parameterized suite), run by
# the program with a filter naming the suite's tests. Run after each build of the program by
# greyvault_add_test_groups() in GreyvaultOptions.cmake, which gives the variables below.
#   TEST_EXECUTABLE    the test program
#   CTEST_FILE         the file to write
#   WORKING_DIRECTORY  where the tests run
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE _listing
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result
  TIMEOUT 120)
if(NOT _result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "\"${TEST_EXECUTABLE}\" couldn't list its tests (${_result}):\n${_listing}${_errors}")
endif()

# The listing names a suite on a line of its own, then its tests indented; a comment after '#' gives the
# parameter's value. Semicolons are CMake's list separators and appear in no test name.
string(REPLACE "\n" ";" _lines "${_listing}")
set(_suite "")
set(_groups "")
foreach(_line IN LISTS _lines)
  string(REGEX REPLACE "#.*$" "" _line "${_line}")
  string(STRIP "${_line}" _name)
  if(_name STREQUAL "")
    continue()
  endif()
  if(NOT _line MATCHES "^ ")
    string(REGEX REPLACE "\\.$" "" _suite "${_name}")
    continue()
  endif()
  set(_test "${_suite}.${_name}")
  if(_name MATCHES "^FullRun")
    # A played-through run takes minutes: a test of its own, left out of the default run.
    set(_group "${_test}")
  elseif(_name MATCHES "/([^/]+)$")
    set(_group "${_suite}.*/${CMAKE_MATCH_1}")
  else()
    set(_group "${_suite}.*")
  endif()
  # A hash names the group's list: a name made an identifier could stand for two groups.
  string(MD5 _key "${_group}")
  if(NOT DEFINED _tests_${_key})
    list(APPEND _groups "${_group}")
    set(_tests_${_key} "")
  endif()
  list(APPEND _tests_${_key} "${_test}")
endforeach()

set(_script "")
foreach(_group IN LISTS _groups)
  string(MD5 _key "${_group}")
  list(JOIN _tests_${_key} ":" _filter)
  string(APPEND _script
    "add_test([==[${_group}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${_filter}]==])\n"
    "set_tests_properties([==[${_group}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]")
  # Suites named *OnLavapipe run Mesa's Vulkan software driver under the validation layer, heavy in threads and
  # memory: one at a time.
  if(_group MATCHES "OnLavapipe\\.")
    string(APPEND _script " RESOURCE_LOCK lavapipe")
  endif()
  # The whole game played by the real program, per edition and renderer: label e2e (ctest -L e2e).
  if(_group MATCHES "\\.FullRun")
    string(APPEND _script " LABELS e2e")
  endif()
  string(APPEND _script ")\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${_script}")
