# Shared helpers for the project's targets.

option(TRIFORM_WERROR "Treat warnings in project code as errors" OFF)

function(triform_warnings target)
  # -Winvalid-pch: a shared precompiled header that does not fit a target is otherwise skipped silently.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Winvalid-pch)
  if(TRIFORM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports impossible overlaps and overflows inside std::string concatenation at -O2 and above
  # (known false positives of its inlined library code, GCC bug 105651; ASan checks the real bounds).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
  endif()
endfunction()

# Game code sees src/ through this folder, which links host/ and the game folders but not engine/:
# an include of "engine/..." from game code does not compile.
set(TRIFORM_GAME_INCLUDE ${PROJECT_BINARY_DIR}/game_include)
file(MAKE_DIRECTORY ${TRIFORM_GAME_INCLUDE})

# The layering check runs before any game library compiles, so a forbidden include stops the build with
# the rule it breaks rather than with a bare "No such file or directory".
file(GLOB_RECURSE TRIFORM_LAYERED_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp
     ${PROJECT_SOURCE_DIR}/app/window/*.h ${PROJECT_SOURCE_DIR}/app/window/*.cpp)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/layering.stamp
  COMMAND ${CMAKE_COMMAND} -DTRIFORM_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DTRIFORM_STAMP=${PROJECT_BINARY_DIR}/layering.stamp
          -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
  DEPENDS ${TRIFORM_LAYERED_SOURCES} ${PROJECT_SOURCE_DIR}/ARCHITECTURE.md ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking includes against the folder table in ARCHITECTURE.md")
add_custom_target(triform_layering DEPENDS ${PROJECT_BINARY_DIR}/layering.stamp)

# triform_pch(NAME HEADERS...): a target that only builds one precompiled header, for targets to take with
# REUSE_FROM instead of each building an identical one. A reusing target must compile with the same options
# and with no definition that contradicts one the header was built with: GCC skips a header that does not
# fit (silently; -Winvalid-pch says so) and clang refuses it, so the header gets the project's warnings
# here, and the tests' header the tests' definitions.
function(triform_pch name)
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "")
  endif()
  add_library(${name} OBJECT ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  triform_warnings(${name})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# The game libraries' header: the host interfaces every component reaches, which change seldom.
triform_pch(triform_game_pch <string> <vector> <map> <memory> <functional> [["host/reflect.h"]]
            [["host/game_object.h"]] [["host/world.h"]])

# triform_library(NAME DIR): one static library from the sources of a folder under src/, nothing while
# the folder has no sources. It joins triform_game, which every program links whole, so that each
# component kind's registration is kept although nothing refers to it by name. The libraries do not link
# each other: all of them are in every program, and a library named twice in a whole-archive link would
# define its symbols twice. Game code reaches the headers of the others through TRIFORM_GAME_INCLUDE, and
# the layering test holds it to its layer.
function(triform_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  if(dir STREQUAL "engine")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${TRIFORM_GAME_INCLUDE}/${dir} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${TRIFORM_GAME_INCLUDE})
  endif()
  add_dependencies(${name} triform_layering)
  triform_warnings(${name})
  target_precompile_headers(${name} REUSE_FROM triform_game_pch)
  set_property(GLOBAL APPEND PROPERTY TRIFORM_GAME_LIBRARIES ${name})
endfunction()

# triform_game_target(): the one list of libraries that every program links, after the libraries.
function(triform_game_target)
  get_property(libraries GLOBAL PROPERTY TRIFORM_GAME_LIBRARIES)
  list(JOIN libraries "," joined)
  add_library(triform_game INTERFACE)
  target_link_libraries(triform_game INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${joined}>")
endfunction()

function(triform_test_definitions target)
  target_compile_definitions(${target} PRIVATE TRIFORM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               TRIFORM_BINARY_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# The test programs' header: GoogleTest and the host interfaces, never the engine, so that a change behind
# the host rebuilds only the tests that include it.
triform_pch(triform_test_pch <gtest/gtest.h> <string> <vector> <map> <memory> <functional> <filesystem>
            [["host/reflect.h"]] [["host/game_object.h"]] [["host/world.h"]])
target_link_libraries(triform_test_pch PRIVATE GTest::gtest)
triform_test_definitions(triform_test_pch)

# triform_test(NAME DIR [SERIAL] [DEPS ...]): one GoogleTest program from the sources of a folder under tests/.
function(triform_test name dir)
  cmake_parse_arguments(arg "SERIAL" "" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} triform_test_support triform_game GTest::gtest_main)
  triform_test_definitions(${name})
  triform_warnings(${name})
  target_precompile_headers(${name} REUSE_FROM triform_test_pch)
  # SERIAL: the program's tests measure wall time, so nothing else runs beside them.
  set(properties TIMEOUT 300)
  if(arg_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(EMSCRIPTEN)
    # Under node: the real file system, and main's status as the process's.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
