# meridan_module(NAME DIR [DEPS ...]): a static library of every .cpp in DIR.
# Modules use the standard library only; adding a source file needs no edit here.
function(meridan_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# meridan_gtest(NAME DIR LIBS... [LABELS label...]): one GoogleTest program of every .cpp in
# tests/DIR; its tests carry the labels (ctest -L label runs them, -LE label leaves them out).
function(meridan_gtest name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LABELS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} meridan_test_support GTest::gtest_main)
  # CMake 3.25 flattens a list given as a test property here, which would set HOME alone:
  # the tests run through env(1) with the test environment instead, each in a home of its own.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${MERIDAN_TEST_ENV} sh ${MERIDAN_OWN_HOME})
  set(properties)
  if(arg_LABELS)
    set(properties PROPERTIES LABELS "${arg_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    ${properties})
endfunction()
