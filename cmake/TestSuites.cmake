# pharmacy_add_test_suites(target EXCLUDE <suite regex> ENVIRONMENT <env>)
#
# Registers one CTest test per GoogleTest suite of `target` (TestSuite, or Instance/TestSuite for
# parameterised ones): the suite's tests run one after another in one process. Every test already
# starts from a clean state (PharmacyTest resets the program and gives each test a hospital of
# its own), so what one process per test added was its start: loading the libraries, the fonts
# and a hospital template, a large share of a pass. The list is read from the built program after
# each build, as gtest_discover_tests does.
set(_pharmacy_suite_script "${CMAKE_CURRENT_LIST_DIR}/TestSuitesAdd.cmake")

function(pharmacy_add_test_suites target)
  cmake_parse_arguments(arg "" "EXCLUDE" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(tests_file "${base}_suites.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "TEST_EXCLUDE=${arg_EXCLUDE}"
            -D "TEST_ENVIRONMENT=${arg_ENVIRONMENT}"
            -D "CTEST_FILE=${tests_file}"
            -P "${_pharmacy_suite_script}"
    VERBATIM)
  set(include_file "${base}_suites_include.cmake")
  file(WRITE "${include_file}"
       "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
