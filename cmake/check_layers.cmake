# Fails when code includes beyond its layer. The rules are read from the folder table in ARCHITECTURE.md,
# so the table and the check cannot drift apart: a row names a folder (`src/flow/menu/`, `app/window/`)
# and, in its last column, what it may include besides itself: folders (`kits/car/`), single headers
# (`flow/level_manager.h`), or "everything". A file follows the row of its deepest folder that has one; a
# game folder without a row follows the rule for game folders: host/, kits/ and each other.
# Game code is every folder under src/ except host/ and engine/, which may include only standard library
# headers beside its rule; app/window/ is checked for its quoted includes only (its libraries are its own).
#
#   cmake -DTRIFORM_SOURCE_DIR=<source root> [-DTRIFORM_STAMP=<file to touch when clean>]
#         -P cmake/check_layers.cmake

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
set(row_folders "")
foreach(row IN LISTS architecture)
  if(row MATCHES "^\\| `((src|app)/[a-z_/]+/)` \\|.*\\|([^|]*)\\|[ \t]*$")
    set(folder ${CMAKE_MATCH_1})
    set(allowed_column "${CMAKE_MATCH_3}")
    string(REGEX MATCHALL "[a-z_]+(/[a-z_]+)*(/|\\.h)" allowed "${allowed_column}")
    list(APPEND row_folders ${folder})
    set(rule_${folder} ${allowed})
    if(allowed_column MATCHES "everything")
      set(everything_${folder} TRUE)
    endif()
  endif()
endforeach()

# The deepest folder with a row that holds `path` (a path from the source root), or "" when none does.
function(row_of path out)
  set(best "")
  string(LENGTH "" best_length)
  foreach(folder IN LISTS row_folders)
    string(FIND "${path}" "${folder}" at)
    string(LENGTH "${folder}" length)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best ${folder})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Whether `path` (as included) is within one of the allowed folders or headers.
function(is_allowed path allowed out)
  foreach(entry IN LISTS allowed)
    string(FIND "${path}" "${entry}" at)
    if((entry MATCHES "/$" AND at EQUAL 0) OR path STREQUAL entry)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${TRIFORM_SOURCE_DIR} ${TRIFORM_SOURCE_DIR}/src/*.h ${TRIFORM_SOURCE_DIR}/src/*.cpp
     ${TRIFORM_SOURCE_DIR}/src/*.hpp ${TRIFORM_SOURCE_DIR}/src/*.inl ${TRIFORM_SOURCE_DIR}/src/*.cc
     ${TRIFORM_SOURCE_DIR}/app/window/*.h ${TRIFORM_SOURCE_DIR}/app/window/*.cpp)
set(faults "")
set(checked 0)
foreach(file IN LISTS files)
  if(file MATCHES "^src/(host|engine)/")
    continue()
  endif()
  row_of(${file} row)
  if(row AND everything_${row})
    continue()
  endif()
  if(row)
    set(allowed ${rule_${row}})
    set(shown_folder ${row})
    string(REGEX REPLACE "^src/" "" own_folder "${row}")
  else()
    string(REGEX MATCH "^src/([a-z_]+)/" top "${file}")
    set(own_folder "${CMAKE_MATCH_1}/")
    set(shown_folder "src/${own_folder}")
    set(allowed host/ kits/)
    foreach(game IN LISTS game_folders)
      list(APPEND allowed ${game}/)
    endforeach()
  endif()
  list(APPEND allowed ${own_folder})
  list(REMOVE_DUPLICATES allowed)
  list(JOIN allowed ", " allowed_text)
  set(rule_text "${shown_folder} may include ${allowed_text} only")
  set(app_file FALSE)
  if(file MATCHES "^app/")
    set(app_file TRUE)
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${TRIFORM_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(path ${CMAKE_MATCH_1})
      if(app_file AND NOT path MATCHES "/")
        continue()
      endif()
      is_allowed("${path}" "${allowed}" ok)
      if(NOT path MATCHES "/" OR path MATCHES "(^|/)\\.\\.?(/|$)")
        string(APPEND faults "${file}: \"${path}\": write the path from src/, as in \"${own_folder}...\"\n")
      elseif(NOT ok)
        string(APPEND faults "${file}: \"${path}\": ${rule_text} (the folder table in ARCHITECTURE.md)\n")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
      if(NOT app_file AND NOT CMAKE_MATCH_1 IN_LIST standard_headers)
        string(APPEND faults "${file}: <${CMAKE_MATCH_1}> is not a standard library header; game code reaches "
                             "libraries only through host/\n")
      endif()
    else()
      string(APPEND faults "${file}: cannot tell what \"${line}\" includes\n")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no game sources found under ${TRIFORM_SOURCE_DIR}/src")
endif()
if(faults)
  message("${faults}")
  message(FATAL_ERROR "code includes outside its layers (see above)")
endif()
if(TRIFORM_STAMP)
  file(TOUCH ${TRIFORM_STAMP})
endif()
message(STATUS "${checked} files include only what their layers allow")
