# The game's widgets and the developer overlay, drawn with OpenGL 3.3 and Dear ImGui. Only a windowed front
# end links this library; the headless programs and the tests never do.
find_package(OpenGL)
pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
if(NOT OpenGL_FOUND OR NOT IMGUI_FOUND OR NOT SDL2_FOUND)
  message(STATUS "No OpenGL, SDL2 or Dear ImGui: the window's widgets are not built")
  return()
endif()
add_library(triform_window_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_batch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_font.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_pass.cpp
)
target_include_directories(triform_window_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(triform_window_ui PUBLIC triform_app PkgConfig::IMGUI PkgConfig::SDL2 OpenGL::GL)
triform_warnings(triform_window_ui)
