# Helpers shared by every folder: warnings for our own code and test registration.

set(COCKPIT_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
# Warnings stop the project's own test and CI builds (./test.sh turns this on); a user's build
# with another compiler or version is never stopped by a warning that compiler alone gives.
if(COCKPIT_WERROR)
  list(APPEND COCKPIT_WARNINGS -Werror)
endif()
# A local that hides another local or a parameter (Clang's nearest warning has no "=local").
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND COCKPIT_WARNINGS -Wshadow)
else()
  list(APPEND COCKPIT_WARNINGS -Wshadow=local)
endif()
# GCC 12 reports std::string concatenation as an overlapping copy, a copy beyond any object's
# size or a pointer overflow at -O2 and above (known false positives of its -Wrestrict,
# -Wstringop-overflow and -Warray-bounds inside the standard library's string, which come and go
# with its inlining, precompiled headers or not); they would break optimised builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND COCKPIT_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
endif()

# Applies the project's warnings to one of our own targets.
function(cockpit_warnings target)
  target_compile_options(${target} PRIVATE ${COCKPIT_WARNINGS})
endfunction()

# Tests that start their own Xvfb or the built programs (simhost, lunavex) keep several
# processes busy each: ctest runs at most a few of them at once, whatever its -j, while the
# other tests run beside them. Each such test takes one slot of the resource "desktop", which a
# script of the build describes each time ctest starts: COCKPIT_DESKTOP_SLOTS slots when given,
# else half the processors ctest may use (as `nproc` counts them, so `taskset` limits it too),
# at least one.
set(COCKPIT_DESKTOP_SLOTS "" CACHE STRING
    "How many tests that start their own Xvfb or programs ctest runs at once (empty: half the processors)")
set(COCKPIT_RESOURCE_FILE "${PROJECT_BINARY_DIR}/ctest_resources.json")
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/ctest_resources.cmake" @ONLY CONTENT [[
# Run by ctest before any test: the resources the tests share on this machine.
set(slots "@COCKPIT_DESKTOP_SLOTS@")
if(NOT slots)
  include(ProcessorCount)
  ProcessorCount(processors)
  math(EXPR slots "${processors} / 2")
  if(slots LESS 1)
    set(slots 1)
  endif()
endif()
file(WRITE "@COCKPIT_RESOURCE_FILE@"
     "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"desktop\": [{\"id\": \"0\", \"slots\": ${slots}}]}]}\n")
set(CTEST_RESOURCE_SPEC_FILE "@COCKPIT_RESOURCE_FILE@")
]])
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY TEST_INCLUDE_FILES
             "${PROJECT_BINARY_DIR}/ctest_resources.cmake")

# Precompiled headers: the headers nearly every file of the FMC and of its tests parses (the FMC's
# state, the page kit, GoogleTest, the test cockpit), parsed once per build instead of once per
# file, which takes a quarter off the time those files take in the sanitizer build and a third
# in the release build. The FMC's libraries share one set, the test programs that link one of
# them another, and every other test program a third of the standard headers, GoogleTest with
# its mocks and the test kit (cockpit_use_precompiled_headers gives each its set once every
# folder is added). Every other library of ours takes a fourth, of the standard headers alone,
# which were four fifths of the time one of the gauge module's files took to compile.
# A file still includes what it uses: a build with COCKPIT_PCH=OFF shows one that does not. Each
# set is made by a small target of its own, compiled as its users are (a library's code is
# position-independent, a test program's is not, and GCC takes a set only with the same flags).
option(COCKPIT_PCH "Parse the headers nearly every file includes once per build" ON)
set(COCKPIT_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional>
    <map> <memory> <optional> <set> <string> <string_view> <utility> <vector>
    "${PROJECT_SOURCE_DIR}/fmc/fmc.h" "${PROJECT_SOURCE_DIR}/fmc/core/kit/page.h"
    "${PROJECT_SOURCE_DIR}/fmc/navdb/geodesy.h" "${PROJECT_SOURCE_DIR}/runtime/format.h"
    "${PROJECT_SOURCE_DIR}/runtime/rounding.h" "${PROJECT_SOURCE_DIR}/runtime/strings.h")
set(COCKPIT_STD_PCH_HEADERS <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstring>
    <filesystem> <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view>
    <unordered_map> <utility> <vector>)

# Makes the sets; called once, after GoogleTest is found and before the folders are added.
function(cockpit_precompiled_headers)
  if(NOT COCKPIT_PCH)
    return()
  endif()
  set(anchor "${PROJECT_BINARY_DIR}/precompiled_headers.cpp")
  file(CONFIGURE OUTPUT "${anchor}" CONTENT "// Compiled only to make the precompiled headers of its target.\n")
  add_library(cockpit_fmc_pch OBJECT "${anchor}")
  target_include_directories(cockpit_fmc_pch PRIVATE ${PROJECT_SOURCE_DIR})
  cockpit_warnings(cockpit_fmc_pch)
  target_precompile_headers(cockpit_fmc_pch PRIVATE ${COCKPIT_PCH_HEADERS})
  add_library(cockpit_std_pch OBJECT "${anchor}")
  cockpit_warnings(cockpit_std_pch)
  target_precompile_headers(cockpit_std_pch PRIVATE ${COCKPIT_STD_PCH_HEADERS})
  if(COCKPIT_TESTS)
    add_executable(cockpit_fmc_test_pch "${anchor}")
    target_include_directories(cockpit_fmc_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
    cockpit_warnings(cockpit_fmc_test_pch)
    target_link_libraries(cockpit_fmc_test_pch PRIVATE GTest::gtest testkit_main)
    target_precompile_headers(cockpit_fmc_test_pch PRIVATE ${COCKPIT_PCH_HEADERS} <gtest/gtest.h>
      "${PROJECT_SOURCE_DIR}/fmc/core/testing/cockpit.h" "${PROJECT_SOURCE_DIR}/testkit/testkit.h")
    add_executable(cockpit_test_pch "${anchor}")
    target_include_directories(cockpit_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
    cockpit_warnings(cockpit_test_pch)
    target_link_libraries(cockpit_test_pch PRIVATE GTest::gtest GTest::gmock testkit_main)
    target_precompile_headers(cockpit_test_pch PRIVATE <algorithm> <array> <chrono> <cmath>
      <cstdint> <cstring> <filesystem> <functional> <map> <memory> <optional> <string>
      <string_view> <thread> <utility> <vector> <gtest/gtest.h> <gmock/gmock.h>
      "${PROJECT_SOURCE_DIR}/testkit/testkit.h")
  endif()
endfunction()

# The compile definitions and options `target` takes from the libraries it links, directly or
# through others, sorted and without repeats, into `out`.
function(cockpit_interface_flags out target)
  set(flags)
  set(seen)
  get_target_property(pending ${target} LINK_LIBRARIES)
  while(pending)
    list(POP_FRONT pending library)
    # A static library's private links reach its users for the link alone, without flags; "::@"
    # marks where links made in another folder start and end.
    if(library IN_LIST seen OR library MATCHES "^\\$<LINK_ONLY:" OR library MATCHES "^::@")
      continue()
    endif()
    if(NOT TARGET ${library})
      # A package's imported target made in a folder below is not seen from here: its flags are
      # unknown, so they count as different.
      if(library MATCHES "::")
        list(APPEND flags "${library}")
      endif()
      continue()
    endif()
    list(APPEND seen ${library})
    foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
      get_target_property(values ${library} ${property})
      if(values)
        list(APPEND flags ${values})
      endif()
    endforeach()
    get_target_property(more ${library} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND pending ${more})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# Called once every folder is added: each library made in fmc/ or below it starts from the FMC's
# set (but the navigation database's, which the tools use without the FMC), and each test
# program that links one of those libraries from the tests' set. New folders and libraries of
# the FMC take part without being named.
function(cockpit_use_precompiled_headers)
  if(NOT COCKPIT_PCH)
    return()
  endif()
  set(fmc_libraries)
  set(folders "${PROJECT_SOURCE_DIR}/fmc")
  while(folders)
    list(POP_FRONT folders folder)
    if(folder STREQUAL "${PROJECT_SOURCE_DIR}/fmc/navdb")
      continue()
    endif()
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        target_precompile_headers(${target} REUSE_FROM cockpit_fmc_pch)
        list(APPEND fmc_libraries ${target})
      endif()
    endforeach()
  endwhile()
  # Every other library made in our folders, when it takes no flags of its own from a package.
  cockpit_interface_flags(std_flags cockpit_std_pch)
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC|OBJECT|SHARED|MODULE)_LIBRARY$" OR target IN_LIST fmc_libraries
         OR target MATCHES "_pch$")
        continue()
      endif()
      # Clang takes a set only when the code's default visibility matches it: the gauge module's
      # libraries, which hide their symbols, compile without one.
      get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
      if(visibility AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        continue()
      endif()
      cockpit_interface_flags(flags ${target})
      if(flags STREQUAL std_flags)
        target_precompile_headers(${target} REUSE_FROM cockpit_std_pch)
      endif()
    endforeach()
  endwhile()
  get_property(tests GLOBAL PROPERTY COCKPIT_TEST_PROGRAMS)
  foreach(test IN LISTS tests)
    get_target_property(libraries ${test} LINK_LIBRARIES)
    set(set cockpit_test_pch)
    foreach(library IN LISTS libraries)
      if(library IN_LIST fmc_libraries)
        set(set cockpit_fmc_test_pch)
        break()
      endif()
    endforeach()
    # A package that brings definitions or options of its own (SDL's _REENTRANT), directly or
    # through a library, makes the set unusable: GCC takes a set only when they match. Those the
    # set's own target has (GoogleTest's) do not count.
    cockpit_interface_flags(own ${set})
    cockpit_interface_flags(flags ${test})
    if(NOT flags STREQUAL own)
      set(set)
    endif()
    if(set)
      target_precompile_headers(${test} REUSE_FROM ${set})
    endif()
  endforeach()
endfunction()

# cockpit_test(NAME sources... LIBS libs... [DEFINES defs...] [DEPENDS targets...]
# [TIMEOUT seconds] [DESKTOP]): one GoogleTest program registered with CTest, one CTest test per
# suite; DEFINES are its compile definitions, DEPENDS the targets that must be built before it
# runs. TIMEOUT is each test's allowance (120 unless given: a few times what the slowest takes in
# the sanitizer build on a machine busy with parallel builds); a suite fails once it has run its
# tests' allowances, so a hang fails the run in minutes, not at the limit of the whole run.
# DESKTOP marks a program whose tests start their own Xvfb or the built programs: each suite
# takes a desktop slot (above). Without tests configured it does nothing, so callers never name a
# test target themselves.
function(cockpit_test name)
  if(NOT COCKPIT_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "DESKTOP" "TIMEOUT" "LIBS;DEFINES;DEPENDS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  cockpit_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock testkit_main)
  if(T_DEFINES)
    target_compile_definitions(${name} PRIVATE ${T_DEFINES})
  endif()
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY COCKPIT_TEST_PROGRAMS ${name})
  # The program registers one CTest test per suite once it is built (cmake/test_suites.cmake);
  # until then CTest shows a test named <program>_NOT_BUILT that fails.
  set(desktop OFF)
  if(T_DESKTOP)
    set(desktop ON)
  endif()
  set(listing "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${name}>" -D "OUTPUT=${listing}"
            -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}" -D "TIMEOUT=${T_TIMEOUT}"
            -D "DESKTOP=${desktop}" -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
            -D "BINARY_DIR=${PROJECT_BINARY_DIR}" -P "${PROJECT_SOURCE_DIR}/cmake/test_suites.cmake"
    BYPRODUCTS "${listing}" VERBATIM)
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include}"
    "if(EXISTS [==[${listing}]==])\n"
    "  include([==[${listing}]==])\n"
    "else()\n"
    "  add_test([=[${name}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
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

# cockpit_fuzzer(NAME sources... LIBS libs... [CORPUS folder] [OPTIONS libFuzzer flags...]
# [DEPENDS targets...]): a libFuzzer harness for a reader
# of outside input, kept beside the code it tests, built when the compiler is Clang with the
# fuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (another compiler has no libFuzzer: the
# harnesses are then left out, said once at configure time and by a skipped CTest test). Its
# saved inputs (the corpus and every reproducer of a fault found) lie in CORPUS (fuzz/<NAME
# without _fuzz> beside it unless given). A CTest test, <NAME>_fuzz, runs it once over every
# saved input and then fuzzes it for COCKPIT_FUZZ_SECONDS beyond them (<NAME>_corpus, the saved
# inputs alone, when that is 0); each harness is a test of its own, so ctest spreads them over
# the cores. scripts/fuzz.sh runs
# the harnesses for longer and keeps what they find. OPTIONS are the harness's own flags in every
# run (an allocation limit, say); DEPENDS what must be built before it runs (the simulator root's
# files a cockpit starts from), so that building the harness alone builds them.
set(COCKPIT_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz harness fuzzes beyond its saved inputs in CTest (0: none)")
function(cockpit_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "LIBS;OPTIONS;DEPENDS" ${ARGN})
  if(NOT COCKPIT_TESTS)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set_property(GLOBAL APPEND PROPERTY COCKPIT_FUZZERS_LEFT_OUT ${name})
    return()
  endif()
  if(NOT F_CORPUS)
    string(REGEX REPLACE "_fuzz$" "" short "${name}")
    set(F_CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${short}")
  endif()
  add_executable(${name} ${F_UNPARSED_ARGUMENTS})
  cockpit_warnings(${name})
  # The sanitizer build has its own -fsanitize flags already; the fuzzer's are added to them.
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(F_DEPENDS)
    add_dependencies(${name} ${F_DEPENDS})
  endif()
  string(REPLACE ";" " " options "${F_OPTIONS}")
  set_property(GLOBAL APPEND PROPERTY COCKPIT_FUZZERS "${name}|$<TARGET_FILE:${name}>|${F_CORPUS}|${options}")
  set(environment "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;COCKPIT_BINARY_DIR=${PROJECT_BINARY_DIR};COCKPIT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # The fuzzing replays every saved input before it mutates them, so one test does both; with
  # COCKPIT_FUZZ_SECONDS 0 the test only replays them.
  set(kind fuzz)
  set(seconds ${COCKPIT_FUZZ_SECONDS})
  if(NOT seconds GREATER 0)
    set(kind corpus)
    set(seconds 0)
  endif()
  add_test(NAME ${name}_${kind} COMMAND ${CMAKE_COMMAND} -D "HARNESS=$<TARGET_FILE:${name}>" -D "CORPUS=${F_CORPUS}"
           -D "NAME=${name}" -D "SECONDS=${seconds}" -D "FINDS=${PROJECT_BINARY_DIR}/fuzz_finds/${name}"
           -D "OPTIONS=${options}" -P "${PROJECT_SOURCE_DIR}/cmake/fuzz_run.cmake")
  set_tests_properties(${name}_${kind} PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}")
endfunction()

# Called once every folder is added: writes fuzzers.txt in the build folder, one harness a line
# (name, program, corpus folder, its own flags), for scripts/fuzz.sh.
# Harnesses a compiler without libFuzzer left out are named once, and a CTest test says so as a
# skipped test, so that a run never takes their absence for a pass.
function(cockpit_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY COCKPIT_FUZZERS)
  string(REPLACE ";" "\n" lines "${fuzzers}")
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/fuzzers.txt" CONTENT "${lines}\n")
  get_property(left_out GLOBAL PROPERTY COCKPIT_FUZZERS_LEFT_OUT)
  if(left_out)
    list(LENGTH left_out count)
    set(why "${count} fuzz harnesses are not built: ${CMAKE_CXX_COMPILER_ID} has no libFuzzer (build with Clang: CXX=clang++)")
    message(STATUS "${why}")
    add_test(NAME fuzz_harnesses_not_built COMMAND sh -c "echo \"$1\"; exit 77" sh "${why}")
    set_tests_properties(fuzz_harnesses_not_built PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()
