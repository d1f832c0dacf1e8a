# Run after a test program is built (see TestSuites.cmake): lists its suites and writes one CTest
# test per suite into CTEST_FILE. A suite whose name matches TEST_EXCLUDE (a regular expression)
# is left out: the child processes of multi-process tests, which only their parent starts.
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}\n${errors}")
endif()

string(REPLACE ";" "\\;" environment "${TEST_ENVIRONMENT}")
set(script "")
string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with a dot (and, for a typed or
  # parameterised suite, a comment after it); its tests are indented below it.
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(TEST_EXCLUDE AND suite MATCHES "${TEST_EXCLUDE}")
      continue()
    endif()
    string(APPEND script
           "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
           " ENVIRONMENT [==[${environment}]==])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
