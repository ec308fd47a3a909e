# Shared build rules of the project's targets.

if(ORLEX_SANITIZE)
  string(REPLACE "," ";" _orlex_sanitizers "${ORLEX_SANITIZE}")
  foreach(s IN LISTS _orlex_sanitizers)
    add_compile_options(-fsanitize=${s})
    add_link_options(-fsanitize=${s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer -fno-sanitize-recover=all)
endif()

if(ORLEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORLEX_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(orlex_fuzzers)
endif()

if(ORLEX_TSAN_ONLY)
  add_custom_target(orlex_tsan_tests)
endif()

# orlex_defaults(<target>): warnings as errors for the project's own code.
function(orlex_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# orlex_library(<name> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
# A shared library of the project; its headers are included as
# "<folder>/<Header>.h" relative to src/ (or the repository root).
function(orlex_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  orlex_defaults(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
endfunction()

# orlex_gtest(<name> SOURCES ... LINKS ... [LABELS ...] [TIMEOUT s])
# A GoogleTest program; each test case becomes one CTest test. Label a
# program "tsan" to run it in the ThreadSanitizer build as well.
function(orlex_gtest name)
  if(NOT ORLEX_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
  if(ORLEX_TSAN_ONLY AND NOT "tsan" IN_LIST A_LABELS)
    return()
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${name} ${A_SOURCES})
  orlex_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Test discovery flattens property lists, so each test gets one label:
  # "tsan" when the program has it, else the first one given.
  set(_labels "")
  if("tsan" IN_LIST A_LABELS)
    set(_labels tsan)
  elseif(A_LABELS)
    list(GET A_LABELS 0 _labels)
  endif()
  target_compile_definitions(${name} PRIVATE ORLEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(_properties TIMEOUT ${A_TIMEOUT})
  if(_labels)
    list(APPEND _properties LABELS ${_labels})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${_properties})
  if(ORLEX_TSAN_ONLY)
    add_dependencies(orlex_tsan_tests ${name})
  endif()
endfunction()

# orlex_fuzzer(<name> SOURCES ... LINKS ... [SEEDS <generator target>])
# A libFuzzer target, built only with ORLEX_FUZZ. The seed generator is a
# program that writes a small corpus into the folder it is given; the test
# "fuzz.<name>" runs the target for ORLEX_FUZZ_SECONDS on that corpus.
set(ORLEX_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs in the test")
function(orlex_fuzzer name)
  if(NOT ORLEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "SEEDS" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(orlex_fuzzers ${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  if(A_SEEDS)
    add_dependencies(orlex_fuzzers ${A_SEEDS})
    set(seed_cmd "$<TARGET_FILE:${A_SEEDS}> ${corpus} &&")
  else()
    set(seed_cmd "")
  endif()
  add_test(NAME fuzz.${name}
    COMMAND sh -c "rm -rf ${corpus} && mkdir -p ${corpus} && ${seed_cmd} $<TARGET_FILE:${name}> -max_total_time=${ORLEX_FUZZ_SECONDS} -rss_limit_mb=2048 -print_final_stats=1 ${corpus}")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# orlex_benchmark(<name> SOURCES ... LINKS ...)
# A Google Benchmark program, built only with ORLEX_BENCH. Name each case
# pair "<Case>" and "<Case>_Baseline": scripts/bench prints their ratio.
function(orlex_benchmark name)
  if(NOT ORLEX_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  orlex_defaults(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY ORLEX_BENCHMARKS ${name})
endfunction()
