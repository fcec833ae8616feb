# Outside libraries, all from Debian's packages (scripts/setup installs them).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer QUIET)
find_package(TBB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(box2d REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)

add_library(hm::sdl2 INTERFACE IMPORTED)
if(TARGET SDL2::SDL2)
  target_link_libraries(hm::sdl2 INTERFACE SDL2::SDL2)
else()
  target_include_directories(hm::sdl2 SYSTEM INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(hm::sdl2 INTERFACE ${SDL2_LIBRARIES})
endif()

pkg_check_modules(HM_SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
add_library(hm::sdl2_mixer INTERFACE IMPORTED)
target_link_libraries(hm::sdl2_mixer INTERFACE PkgConfig::HM_SDL2_MIXER)

# Debian ships Dear ImGui as a static library with its SDL2 and OpenGL3 backends inside.
pkg_check_modules(HM_IMGUI REQUIRED IMPORTED_TARGET imgui stb)
add_library(hm::imgui INTERFACE IMPORTED)
target_include_directories(hm::imgui SYSTEM INTERFACE ${HM_IMGUI_INCLUDE_DIRS})
target_link_libraries(hm::imgui INTERFACE PkgConfig::HM_IMGUI OpenGL::GL Freetype::Freetype ${CMAKE_DL_LIBS})

# libsodium: the authenticated cipher of the publisher's obfuscated preferences.
pkg_check_modules(HM_SODIUM REQUIRED IMPORTED_TARGET libsodium)
add_library(hm::sodium INTERFACE IMPORTED)
target_link_libraries(hm::sodium INTERFACE PkgConfig::HM_SODIUM)
