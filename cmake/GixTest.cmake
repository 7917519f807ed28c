# gix_add_test(<name> SOURCES <files...> LIBS <libraries...>)
# One GoogleTest binary per folder. Every test runs headless, in its own
# working folder under the build tree, so log files of one test binary
# never mix with another's. Its tests carry the label "unit": test.sh runs
# them as one shuffled process per binary.
if(GIX_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(gix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(entry test_support_main)
  if("test_support_game" IN_LIST ARG_LIBS)
    set(entry test_support_game_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${entry} test_support GTest::gtest GTest::gmock)
  # Test objects hold no path of the checkout, so the compiler cache serves
  # them to every clone of the project (a precompiled header would keep
  # them out of the cache).
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE GIX_TEST_FOLDER="${folder}")
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/SourceTree.h)
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS unit)
endfunction()
