# Shared build helpers: every target of the game goes through these so that
# warnings, include paths and test registration stay the same everywhere.

function(fk_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Wno-unused-parameter)
endfunction()

# fk_library(NAME name SOURCES ... DEPS ...)
function(fk_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${ARG_NAME} PUBLIC FK_ASSETS_DIR="${FK_ASSETS_DIR}")
  fk_warnings(${ARG_NAME})
endfunction()

# fk_test(NAME name SOURCES ... DEPS ...): one GoogleTest binary, each test case a ctest entry.
function(fk_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${ARG_NAME} PRIVATE FK_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  fk_warnings(${ARG_NAME})
  # Tests dereference what an ASSERT has just checked; g++'s optimiser cannot follow that
  # and reports "potential null pointer dereference" at every such line in the release build.
  target_compile_options(${ARG_NAME} PRIVATE -Wno-null-dereference)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120)
endfunction()

# fk_bench(NAME name SOURCES ... DEPS ...)
function(fk_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  fk_warnings(${ARG_NAME})
  target_compile_options(${ARG_NAME} PRIVATE -Wno-null-dereference)  # as for the tests
endfunction()

# fk_fuzz(NAME name SOURCES ... DEPS ...): a libFuzzer target named fuzz_<name>.
function(fk_fuzz)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${ARG_NAME} ${ARG_SOURCES})
  target_compile_options(fuzz_${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${ARG_NAME} PRIVATE ${ARG_DEPS})
  fk_warnings(fuzz_${ARG_NAME})
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt, so that a module lands by
# adding its own folder without touching the others.
function(fk_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# fk_check_layers(layer...): each argument is one layer of game targets, lowest first (targets of
# one layer as a ;-list). Every game target may link only game targets of lower layers; anything
# else it links (the engine layer, packages) is below every layer.
function(fk_check_layers)
  set(rank 0)
  foreach(layer ${ARGN})
    foreach(target ${layer})
      set(rank_${target} ${rank})
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  foreach(layer ${ARGN})
    foreach(target ${layer})
      if(NOT TARGET ${target})
        continue()
      endif()
      get_target_property(deps ${target} LINK_LIBRARIES)
      if(NOT deps)
        continue()
      endif()
      foreach(dep ${deps})
        if(DEFINED rank_${dep} AND NOT rank_${dep} LESS rank_${target})
          message(FATAL_ERROR "${target} links ${dep}, which is not in a layer below it; "
                              "the game's modules depend downward only (src/CMakeLists.txt lists the layers)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
