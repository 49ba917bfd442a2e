# Builds a target that must fail to compile and checks that it failed for the expected number of format errors,
# not for some other reason. Arguments: BUILD_DIR, TARGET, EXPECTED_COUNT.
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
string(REGEX MATCHALL "\\[-Werror[,=]-?W?format[^]]*\\]" errors "${output}")
list(LENGTH errors count)
if(result EQUAL 0 OR NOT count EQUAL EXPECTED_COUNT)
  message(FATAL_ERROR "Expected the build of ${TARGET} to fail with ${EXPECTED_COUNT} format errors; "
    "it ended with status ${result} and ${count} format errors:\n${output}")
endif()
message(STATUS "${TARGET} failed to compile with ${count} format errors, as it must.")
