# How the test programs' own sources are compiled. The libraries they test
# keep the build type's flags (the code under test is the code shipped);
# the test sources, which are most of the compile time, get the flags below
# and share one precompiled GoogleTest header.

# The test sources are compiled unoptimised with line tables only: a test
# body of many assertions costs the optimiser most (two thirds of the build),
# while a failing test's stack still names its lines. (At -O1 GCC 12 also
# warns falsely of string copies out of bounds in them.)
set(korvanex_default_test_flags "-O0 -g1")
set(KORVANEX_TEST_CXX_FLAGS "${korvanex_default_test_flags}" CACHE STRING
    "Compile options added to the test programs' own sources (empty: the build type's)")
option(KORVANEX_TEST_PCH "Precompile the GoogleTest header once for every test program" ON)

# Every target defined in a folder and the folders below it.
function(korvanex_targets_below folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    korvanex_targets_below(${subfolder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(korvanex_tune_test_targets)
  separate_arguments(test_flags UNIX_COMMAND "${KORVANEX_TEST_CXX_FLAGS}")
  if(KORVANEX_TEST_PCH)
    # The header is compiled once, by a target of its own with the same
    # options as the test programs; GCC refuses a precompiled header built
    # with other optimisation or sanitizer flags, and says so (-Winvalid-pch)
    # while compiling the source the slow way.
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/tests/test_header.cpp CONTENT "")
    add_library(korvanex_test_header OBJECT ${CMAKE_BINARY_DIR}/tests/test_header.cpp)
    target_link_libraries(korvanex_test_header PRIVATE korvanex_options GTest::gtest)
    target_compile_options(korvanex_test_header PRIVATE ${test_flags})
    target_precompile_headers(korvanex_test_header PRIVATE <gtest/gtest.h>)
    # ccache caches compiles that use a precompiled header only when told to
    # overlook the header's macros and times.
    if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
      set(launcher env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
          ${CMAKE_CXX_COMPILER_LAUNCHER})
      set_property(TARGET korvanex_test_header PROPERTY CXX_COMPILER_LAUNCHER ${launcher})
    endif()
  endif()
  korvanex_targets_below(${CMAKE_SOURCE_DIR}/tests targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    # The options (warnings, sanitizers) reach most test sources through the
    # libraries they link; those that link none get them here.
    target_link_libraries(${target} PRIVATE korvanex_options)
    target_compile_options(${target} PRIVATE ${test_flags})
    # The window library's flags define _REENTRANT, with which the shared
    # header does not load; those few sources parse the header themselves.
    get_target_property(links ${target} LINK_LIBRARIES)
    if(KORVANEX_TEST_PCH AND NOT links MATCHES "korvanex_presenters|PkgConfig::SDL2")
      target_precompile_headers(${target} REUSE_FROM korvanex_test_header)
      target_compile_options(${target} PRIVATE -Winvalid-pch -Wno-error=invalid-pch)
      if(launcher)
        set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER ${launcher})
      endif()
    endif()
  endforeach()
endfunction()
