# Run once a test program is built: lists its tests and writes the CTest file that registers one
# test per GoogleTest suite, whose tests run one after the other in one process (a process per
# test spent most of the suite's time starting the sanitized programs). A disabled test is
# registered on its own as disabled, so CTest still counts it.
# Inputs: PROGRAM, OUTPUT, WORKING_DIRECTORY, TIMEOUT (one test's allowance), DESKTOP (ON/OFF),
# SOURCE_DIR, BINARY_DIR.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${listing}${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
    set(disabled_${suite})
  elseif(line MATCHES "^  ([^ ]+)" AND suite)
    set(test "${CMAKE_MATCH_1}")
    if(test MATCHES "^DISABLED_" OR suite MATCHES "(^|/)DISABLED_")
      list(APPEND disabled_${suite} "${test}")
    else()
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endif()
endforeach()

# A suite's cost is its program's allowance for one test, which the slow programs (the flights,
# the desktop tests) raise: CTest starts the dearest first, so that on a fresh build, with no
# times of an earlier run, they do not start last and leave the other cores idle at the end.
# A suite may take each of its tests' allowance, at most 20 minutes (or one test's allowance when
# that is more), so a hang still ends the run long before CI's limit.
set(cap 1200)
if(TIMEOUT GREATER cap)
  set(cap ${TIMEOUT})
endif()
set(content "")
foreach(suite IN LISTS suites)
  if(count_${suite} GREATER 0)
    math(EXPR timeout "${TIMEOUT} * ${count_${suite}}")
    if(timeout GREATER cap)
      set(timeout ${cap})
    endif()
    string(APPEND content
      "add_test([=[${suite}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
      " ENVIRONMENT [==[COCKPIT_SOURCE_DIR=${SOURCE_DIR}]==]"
      " ENVIRONMENT_MODIFICATION [==[COCKPIT_BINARY_DIR=set:${BINARY_DIR}]==]"
      " TIMEOUT ${timeout} COST ${TIMEOUT} SKIP_RETURN_CODE 77")
    if(DESKTOP)
      string(APPEND content " RESOURCE_GROUPS desktop:1")
    endif()
    string(APPEND content ")\n")
  endif()
  foreach(test IN LISTS disabled_${suite})
    string(APPEND content
      "add_test([=[${suite}.${test}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.${test}]==])\n"
      "set_tests_properties([=[${suite}.${test}]=] PROPERTIES DISABLED TRUE)\n")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${content}")
