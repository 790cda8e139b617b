# Helpers shared by the top-level build, the tests and the benchmarks.

# Copies a folder of shipped files (translations, templates) next to a target's
# executable whenever the target is built, so a build tree runs like an install.
# One copying target per destination: several executables linking at once
# each copying the same folder raced on its files and failed the build.
function(brevanto_copy_shipped_files target from to)
  string(MD5 hash "${to}")
  set(copier "brevanto_shipped_${hash}")
  if(NOT TARGET ${copier})
    add_custom_target(${copier}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${from} ${to}
      VERBATIM)
  endif()
  add_dependencies(${target} ${copier})
endfunction()

# One GoogleTest executable per tested folder: tests/<name>/**/*.cpp (its
# feature folders included) becomes test_<name>, linked with the test support library and registered with CTest.
# Extra libraries may be given after LIBS (default: brevanto_core).
function(brevanto_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_LIBS)
    set(ARG_LIBS brevanto_core)
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} brevanto_test_support
                        GTest::gtest GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    BREVANTO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    BREVANTO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${name}/data")
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # A bound for a test that hangs, not a speed check: the tests on a real
    # administration take minutes on a machine that runs every core at once.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()
