# Small helpers shared by the folders' CMakeLists.

# plumex_library(<target> [DEPS <libs...>] [EXCLUDE <files...>]): a static
# library from every .cpp of the calling folder but the excluded ones;
# headers are included as "<folder>/<file>.hpp".
function(plumex_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    # Nothing built here yet: a name that links what it will depend on.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# plumex_shared_library_part(<target> <sources...>): a small static library
# that the core and the toolkit library both link: position-independent, its
# symbols hidden (so the toolkit exports none of them), no fused
# multiply-add (so both toolkit widths compute alike).
function(plumex_shared_library_part target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# plumex_test_folder(<target> [DEPS <libs...>] [ENV <VAR=value...>]): one
# GoogleTest program from every *_test.cpp of the calling folder.
function(plumex_test_folder target)
  cmake_parse_arguments(ARG "" "" "DEPS;ENV" ${ARGN})
  if(PLUMEX_FUZZ)
    return() # the fuzz build builds only the fuzzers
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    PLUMEX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    PLUMEX_ROOT_DIR="${PLUMEX_ROOT_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${ARG_ENV}")
endfunction()

# plumex_fuzzer(<target> <source> [DEPS <libs...>] [SECONDS <n>]): a libFuzzer
# program, built only in the fuzz build (PLUMEX_FUZZ), registered as a ctest
# test that fuzzes for SECONDS (default 30) from a fresh corpus seeded with the
# files of tests/<folder>/corpus/<target>/ when that folder exists.
function(plumex_fuzzer target source)
  if(NOT PLUMEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SECONDS" "DEPS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 30)
  endif()
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${target})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}_corpus)
  add_test(NAME ${target}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
      ${PROJECT_SOURCE_DIR}/scripts/fuzz-run $<TARGET_FILE:${target}> ${work} ${seeds} ${ARG_SECONDS})
  set_tests_properties(${target} PROPERTIES TIMEOUT 600)
endfunction()
