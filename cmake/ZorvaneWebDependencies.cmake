# The browser build: the libraries come from scripts/web's cache (ZORVANE_WEB_PREFIX, on
# CMAKE_PREFIX_PATH), OpenAL from emscripten itself (it plays through WebAudio), HTTP
# from the browser's fetch API and the font from the preloaded data. Art and sounds are
# made by a desktop build of the same tree (ZORVANE_WEB_ASSET_DIR): the build-time tools
# cannot run as WebAssembly.
find_package(Threads REQUIRED)
# Emscripten's own sysroot carries an SDL2 config that pulls its download-only port:
# ours is named first.
foreach(lib SDL2 SDL2_ttf SDL2_image)
  set(${lib}_DIR ${CMAKE_PREFIX_PATH}/lib/cmake/${lib} CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image reads PNG and JPEG with its built-in decoders here, yet its installed config
# still asks for libpng and libjpeg: empty stand-ins answer it.
foreach(stand_in JPEG PNG)
  if(NOT TARGET ${stand_in}::${stand_in})
    add_library(${stand_in}::${stand_in} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
# The libraries are built static only; the game names them as the shared ones.
foreach(lib SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
find_package(box2d REQUIRED CONFIG)
find_package(nlohmann_json 3.10 REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(SndFile REQUIRED CONFIG)

add_library(zorvane_web_openal INTERFACE)
target_link_options(zorvane_web_openal INTERFACE -lopenal)
add_library(PkgConfig::OPENAL ALIAS zorvane_web_openal)
add_library(PkgConfig::SNDFILE ALIAS SndFile::sndfile)
# Neither exists in the browser; the sources that use them are left out of this build.
add_library(zorvane_web_none INTERFACE)
add_library(CURL::libcurl ALIAS zorvane_web_none)
add_library(PkgConfig::FONTCONFIG ALIAS zorvane_web_none)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(zorvane_tweeny INTERFACE)
target_include_directories(zorvane_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

set(ZORVANE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(ZORVANE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
