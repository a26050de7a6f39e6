# Helpers shared by every folder: warnings for our own code and test registration.

set(COCKPIT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Werror)
# GCC 12 reports std::string concatenation as an overlapping copy at -O2 and above (a known
# false positive of its -Wrestrict); it would break every optimised build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND COCKPIT_WARNINGS -Wno-restrict)
endif()

# Applies the project's warnings to one of our own targets.
function(cockpit_warnings target)
  target_compile_options(${target} PRIVATE ${COCKPIT_WARNINGS})
endfunction()

# cockpit_test(NAME sources... LIBS libs... [DEFINES defs...] [DEPENDS targets...]
# [TIMEOUT seconds]): one GoogleTest program registered with CTest; DEFINES are its compile
# definitions, DEPENDS the targets that must be built before it runs. Each of its tests fails
# once it has run TIMEOUT seconds (120 unless given: a few times what the slowest takes in the
# sanitizer build on a machine busy with parallel builds), so a hang fails the run in minutes,
# not at the limit of the whole run. Without tests configured it does
# nothing, so callers never name a test target themselves.
function(cockpit_test name)
  if(NOT COCKPIT_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;DEFINES;DEPENDS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  cockpit_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_DEFINES)
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
  endif()
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    # One variable per property: a list value would be split into separate properties.
    PROPERTIES ENVIRONMENT "COCKPIT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               ENVIRONMENT_MODIFICATION "COCKPIT_BINARY_DIR=set:${PROJECT_BINARY_DIR}"
               TIMEOUT ${T_TIMEOUT})
endfunction()

# The simulator root the build assembles (what ./run.sh starts) and the FMC program's folder in it.
set(COCKPIT_SIMROOT "${CMAKE_BINARY_DIR}/simroot")
set(COCKPIT_PROGRAM_DIR "${COCKPIT_SIMROOT}/Corvane Software/737 Flight Management Computer")

# cockpit_simroot_copy(TARGET name DESTINATION folder-in-simroot FILES files...): copies the
# files into the simulator root as part of ALL; a file is copied again when its source changes.
function(cockpit_simroot_copy)
  cmake_parse_arguments(C "" "TARGET;DESTINATION" "FILES" ${ARGN})
  set(outputs)
  foreach(file IN LISTS C_FILES)
    get_filename_component(source "${file}" ABSOLUTE)
    get_filename_component(name "${file}" NAME)
    set(dest_dir "${COCKPIT_SIMROOT}/${C_DESTINATION}")
    add_custom_command(OUTPUT "${dest_dir}/${name}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dest_dir}"
      COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${dest_dir}/${name}"
      DEPENDS "${source}" VERBATIM)
    list(APPEND outputs "${dest_dir}/${name}")
  endforeach()
  add_custom_target(${C_TARGET} ALL DEPENDS ${outputs})
endfunction()
