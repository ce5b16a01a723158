# Shared helpers for the project's targets.

function(triform_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports impossible overlaps inside std::string concatenation at -O2 (a known false positive).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# triform_library(NAME DIR [DEPS ...]): one static library from the sources of a folder under src/.
function(triform_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  triform_warnings(${name})
endfunction()

# triform_test(NAME DIR [DEPS ...]): one GoogleTest program from the sources of a folder under tests/.
function(triform_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main)
  # Component kinds register when their library loads: keep every library.
  target_link_options(${name} PRIVATE "LINKER:--no-as-needed")
  target_compile_definitions(${name} PRIVATE TRIFORM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TRIFORM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  triform_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
