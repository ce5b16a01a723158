# Fails when game code includes anything beyond host/, the game folders its layer allows, and the
# standard library. Game code is every folder under src/ except host/ and engine/. What a folder may
# include is read from the folder table in ARCHITECTURE.md, so the table and the check cannot drift
# apart; a folder without a row yet follows the rule for game folders: host/, kits/ and each other.
#
#   cmake -DTRIFORM_SOURCE_DIR=<source root> -P cmake/check_layers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT TRIFORM_SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DTRIFORM_SOURCE_DIR=<source root> -P check_layers.cmake")
endif()

set(game_folders flow hero forms combat npc camera)

# The C++20 standard library headers. A header beyond these (a system or third-party one) is refused
# even in angle brackets.
set(standard_headers
    algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts
    condition_variable coroutine deque exception execution filesystem format forward_list fstream
    functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list
    locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges
    ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits
    typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef
    cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)

# Rows look like: | `src/forms/` | what lives there | host/, kits/, flow/ |
file(READ ${TRIFORM_SOURCE_DIR}/ARCHITECTURE.md architecture)
string(REGEX REPLACE "[][;]" " " architecture "${architecture}")
string(REPLACE "\n" ";" architecture "${architecture}")
foreach(row IN LISTS architecture)
  if(row MATCHES "^\\| `src/([a-z_]+)/` \\|.*\\|([^|]*)\\|[ \t]*$")
    set(folder ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "[a-z_]+/" allowed "${CMAKE_MATCH_2}")
    list(TRANSFORM allowed REPLACE "/$" "")
    set(rule_${folder} ${allowed} ${folder})
    set(has_rule_${folder} TRUE)
  endif()
endforeach()

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${TRIFORM_SOURCE_DIR}/src ${TRIFORM_SOURCE_DIR}/src/*)
set(faults "")
set(checked 0)
foreach(folder IN LISTS folders)
  if(folder STREQUAL "host" OR folder STREQUAL "engine" OR NOT IS_DIRECTORY ${TRIFORM_SOURCE_DIR}/src/${folder})
    continue()
  endif()
  if(has_rule_${folder})
    set(allowed ${rule_${folder}})
  else()
    set(allowed host kits ${game_folders} ${folder})
  endif()
  list(REMOVE_DUPLICATES allowed)
  list(JOIN allowed "/, " allowed_text)
  file(GLOB_RECURSE files ${TRIFORM_SOURCE_DIR}/src/${folder}/*.h ${TRIFORM_SOURCE_DIR}/src/${folder}/*.hpp
       ${TRIFORM_SOURCE_DIR}/src/${folder}/*.inl ${TRIFORM_SOURCE_DIR}/src/${folder}/*.cpp
       ${TRIFORM_SOURCE_DIR}/src/${folder}/*.cc)
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH shown ${TRIFORM_SOURCE_DIR} ${file})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(path ${CMAKE_MATCH_1})
        string(REGEX MATCH "^[^/]*" top "${path}")
        if(NOT path MATCHES "/" OR path MATCHES "(^|/)\\.\\.?(/|$)")
          string(APPEND faults "${shown}: \"${path}\": write the path from src/, as in \"${folder}/...\"\n")
        elseif(NOT top IN_LIST allowed)
          string(APPEND faults "${shown}: \"${path}\": src/${folder}/ may include ${allowed_text}/ only\n")
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
        if(NOT CMAKE_MATCH_1 IN_LIST standard_headers)
          string(APPEND faults "${shown}: <${CMAKE_MATCH_1}> is not a standard library header\n")
        endif()
      else()
        string(APPEND faults "${shown}: cannot tell what \"${line}\" includes\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no game sources found under ${TRIFORM_SOURCE_DIR}/src")
endif()
if(faults)
  message("${faults}")
  message(FATAL_ERROR "game code includes outside its layers (see above)")
endif()
message(STATUS "${checked} game files include only what their layers allow")
