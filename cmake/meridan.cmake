# meridan_module(NAME DIR [DEPS ...]): a static library of every .cpp in DIR.
# Modules use the standard library only; adding a source file needs no edit here.
function(meridan_module name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# meridan_gtest(NAME DIR LIBS...): one GoogleTest program of every .cpp in tests/DIR.
function(meridan_gtest name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} meridan_test_support GTest::gtest_main)
  # CMake 3.25 flattens a list given as a test property here, which would set HOME alone:
  # the tests run through env(1) with the test environment instead.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${MERIDAN_TEST_ENV})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
