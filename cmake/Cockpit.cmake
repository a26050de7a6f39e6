# Helpers shared by every folder: warnings for our own code and test registration.

set(COCKPIT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Werror)

# Applies the project's warnings to one of our own targets.
function(cockpit_warnings target)
  target_compile_options(${target} PRIVATE ${COCKPIT_WARNINGS})
endfunction()

# cockpit_test(NAME sources... LIBS libs...): one GoogleTest program registered with CTest.
function(cockpit_test name)
  if(NOT COCKPIT_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  cockpit_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "COCKPIT_SOURCE_DIR=${PROJECT_SOURCE_DIR};COCKPIT_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
