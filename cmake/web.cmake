# The browser build (emscripten): scripts/web.sh builds its libraries into build/web-deps/prefix and then
# this tree with the `web` preset.

# Errors are C++ exceptions throughout; emscripten turns them off unless both compile and link ask.
add_compile_options(-fexceptions)
# This toolchain's C++ library has coroutines only as std::experimental (host/coroutine.h), which its
# compiler calls deprecated at every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# WebGL 2 takes the OpenGL ES 3.0 shaders.
add_compile_definitions(TRIFORM_GLES)
# SDL's audio refers to these runtime functions without pulling them in. They go through a file because
# CMake's link scripts keep the dollar signs doubled.
set(library_funcs ${PROJECT_BINARY_DIR}/web_library_funcs.json)
file(WRITE ${library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                 # Debian's emscripten fails to minify its own page shell at -O1 and above.
                 -sMINIFY_HTML=0 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs})

# triform_web_page(TARGET): packs content/ and the default font into the module's data file, each at the
# path the program looks in when given no option, so the browser's run needs none. The data is packed
# without the golden outputs, which only the tests read; scripts/web.sh stores it gzipped for the page.
set(TRIFORM_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
function(triform_web_page target)
  target_link_options(${target} PRIVATE "--preload-file=${PROJECT_SOURCE_DIR}/content@${PROJECT_SOURCE_DIR}/content"
                      "--preload-file=${TRIFORM_WEB_FONT}@${TRIFORM_WEB_FONT}" "--exclude-file=*.expected"
                      # The settings folder kept in the page's IndexedDB; the test programs under node
                      # have the real file system instead.
                      -lidbfs.js "--pre-js=${PROJECT_SOURCE_DIR}/web/page.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/page.js)
endfunction()

# CMake knows no whole-archive link for this platform; its linker takes GNU ld's options.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# WebGL comes with every module: the window's OpenGL is a target with nothing to link.
add_library(OpenGL::GL INTERFACE IMPORTED)
