# SPDX-License-Identifier: Apache-2.0
# Helpers shared by every folder's CMakeLists.txt.

# zelta_test(NAME SOURCES src... LIBS lib...)
# A GoogleTest program registered with CTest; runs in its own build folder.
function(zelta_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(ZELTA_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES
      ENVIRONMENT "ZELTA_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
      ENVIRONMENT_MODIFICATION "ZELTA_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}")
endfunction()

# zelta_fuzz_target(NAME SOURCES src... LIBS lib...)
# A libFuzzer target, built only in the fuzz configuration. Its seed corpus is
# the folder tests/corpus/NAME when there is one.
function(zelta_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ZELTA_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

# zelta_plugin(NAME SOURCES src... LIBS lib...)
# A plug-in shared library named exactly NAME.so, beside the programs.
function(zelta_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # Only the ShP_ exports leave the plug-in: the static libraries inside it
  # keep their symbols to themselves, so a host linking the same libraries
  # never shares their state (the process clock, the normaliser's buffer).
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
endfunction()
