# Runs one fuzz harness for CTest: every saved input of its folder once (SECONDS 0), or those and
# then SECONDS of fuzzing beyond them. Whatever the harness makes in a temporary folder goes into
# a folder of this run's own (TMPDIR points there), removed at the end however the harness ended;
# the inputs a fuzzing finds go there too, and are dropped: only a fault's input is kept, in
# FINDS (in the build folder), named in the test's output.
#   cmake -D HARNESS=program -D CORPUS=folder -D NAME=name -D SECONDS=n -D FINDS=folder
#         [-D "OPTIONS=the harness's own flags"] -P fuzz_run.cmake
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temp_root "$ENV{TMPDIR}")
else()
  set(temp_root "/tmp")
endif()
string(RANDOM LENGTH 12 ALPHABET 0123456789abcdef tag)
set(work "${temp_root}/fuzz-run-${NAME}-${tag}")
file(MAKE_DIRECTORY "${work}/new" "${work}/tmp")
set(ENV{TMPDIR} "${work}/tmp")
separate_arguments(own UNIX_COMMAND "${OPTIONS}")
set(limits -timeout=10 -rss_limit_mb=2048 ${own} "-artifact_prefix=${work}/")
if(SECONDS GREATER 0)
  # New inputs no longer than the saved ones mostly are; the saved ones are replayed whole.
  set(inputs -max_len=4096 -max_total_time=${SECONDS} -print_final_stats=1 "${work}/new" "${CORPUS}")
else()
  set(inputs -runs=0 "${CORPUS}")
endif()
execute_process(COMMAND "${HARNESS}" ${limits} ${inputs} WORKING_DIRECTORY "${work}" RESULT_VARIABLE result)
set(kept)
if(NOT result EQUAL 0)
  file(GLOB finds "${work}/crash-*" "${work}/leak-*" "${work}/timeout-*" "${work}/oom-*" "${work}/slow-unit-*")
  if(finds)
    file(MAKE_DIRECTORY "${FINDS}")
    file(COPY ${finds} DESTINATION "${FINDS}")
    foreach(find IN LISTS finds)
      get_filename_component(found "${find}" NAME)
      list(APPEND kept "${FINDS}/${found}")
    endforeach()
  endif()
endif()
file(REMOVE_RECURSE "${work}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NAME} ended with ${result}; the input that did it: ${kept}\n"
                      "(move it beside the saved inputs as repro-<what>, mend the reader, and it stays mended)")
endif()
