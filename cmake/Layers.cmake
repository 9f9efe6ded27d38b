# One library per layer folder, one test executable per layer folder.
#
# bx_layer(NAME FOLDER [EXCLUDE SUB...] DEPS ...) makes the library bx_NAME from every source
# in FOLDER (sub-folders included, except the EXCLUDE ones, which are layers of their own)
# and, when tests are on, the executable test_NAME from every source in
# tests/<FOLDER without src/> (the same sub-folders left out). A folder without sources yet
# gives an interface library, so the layers below can already name it.

# -Wsubobject-linkage misfires in batched compilation: a file-local type used by a class of the
# same file looks to the compiler as if it came from a header.
set(BX_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-subobject-linkage)
# GCC 12 with optimisation reports std::string copies it inlined into our code as overlapping or
# overflowing (-Wrestrict, -Wstringop-overflow) where no such access can happen (GCC bugs
# 105329 and 105651, mended in GCC 13): the warnings point into the standard library's own
# headers and move with the batches of the batched compilation.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND BX_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict> $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>)
endif()

if(BX_TESTS)
  # A test executable run by hand, not through CTest (which gives every test a configuration
  # folder of its own), gets one too: a folder named for the executable in the build folder,
  # emptied at its start, so that no test reads or changes the user's own settings.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bx_test_paths.cpp CONTENT
"#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
const char* BxTestSourceDir() { return \"${CMAKE_SOURCE_DIR}\"; }
const char* BxTestOutputDir() { return \"${CMAKE_BINARY_DIR}/test-output\"; }
namespace {
struct TOwnConfigHome {
  TOwnConfigHome() {
    if (std::getenv(\"XDG_CONFIG_HOME\")) return;
    const std::filesystem::path home =
        std::filesystem::path(BxTestOutputDir()) / \"config-home\" / \"by-hand\" / program_invocation_short_name;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home, ignored);
    ::setenv(\"XDG_CONFIG_HOME\", home.c_str(), 1);
  }
} OwnConfigHome;
}
")
  # An object library, so that the folder is set up in every test executable, whether or not
  # its tests ask for the paths.
  add_library(bx_test_paths OBJECT ${CMAKE_BINARY_DIR}/bx_test_paths.cpp)
endif()

function(bx_layer name folder)
  cmake_parse_arguments(L "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  # A program's entry point lives beside its layer but is not part of the library.
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(sub ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${sub}/")
  endforeach()
  set(lib bx_${name})
  if(srcs)
    add_library(${lib} STATIC ${srcs})
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${lib} PRIVATE ${BX_WARNINGS})
    target_link_libraries(${lib} PUBLIC ${L_DEPS})
  else()
    add_library(${lib} INTERFACE)
    target_include_directories(${lib} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${lib} INTERFACE ${L_DEPS})
  endif()

  if(BX_TESTS)
    string(REGEX REPLACE "^src/" "" rel ${folder})
    file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp)
    foreach(sub ${L_EXCLUDE})
      list(FILTER tsrcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/${rel}/${sub}/")
    endforeach()
    if(tsrcs)
      add_executable(test_${name} ${tsrcs})
      target_link_libraries(test_${name} PRIVATE ${lib} GTest::gtest GTest::gmock GTest::gtest_main)
      # fuzz/ holds the checks that the tests replay the saved fuzz inputs through.
      target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src
                                 ${CMAKE_SOURCE_DIR}/fuzz)
      target_compile_options(test_${name} PRIVATE ${BX_WARNINGS})
      # The tests' own code (assertion macros full of temporaries) leaves out the sanitizer's
      # use-after-scope checks, which cost a fifth of its compile time; the libraries under
      # test keep every check.
      if(BX_SANITIZE)
        target_compile_options(test_${name} PRIVATE -fno-sanitize-address-use-after-scope)
      endif()
      # The folders reach the tests through one generated source, so no test object depends
      # on where the clone lies (the compiler cache serves every clone).
      target_link_libraries(test_${name} PRIVATE bx_test_paths)
      target_compile_definitions(test_${name} PRIVATE
        "BX_SOURCE_DIR=BxTestSourceDir()" "BX_TEST_OUTPUT_DIR=BxTestOutputDir()")
      target_compile_options(test_${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/BxTestPaths.h)
      add_test(NAME ${name} COMMAND test_${name})
      set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    endif()
  endif()
endfunction()
