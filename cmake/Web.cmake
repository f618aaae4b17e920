# The web build: the same core and SDL backend compiled to WebAssembly by Debian's
# emscripten, against the libraries scripts/web-deps builds into GOLDRIFT_WEB_PREFIX.
# scripts/web configures it (emcmake cmake ... -DGOLDRIFT_WEB_PREFIX=DIR) and assembles
# the site; docs/web.md describes the result.
set(GOLDRIFT_WEB_PREFIX "" CACHE PATH "Where scripts/web-deps installed the web libraries")
if(NOT GOLDRIFT_WEB_PREFIX)
  message(FATAL_ERROR "GOLDRIFT_WEB_PREFIX is not set: run scripts/web, which builds the libraries first")
endif()
set(prefix ${GOLDRIFT_WEB_PREFIX})

# libc++ 13 has coroutines only as <experimental/coroutine> (platform/Compat.h), which clang
# 14 takes with a deprecation warning.
set(GOLDRIFT_WEB_WARNINGS -Wall -Wextra -Wno-deprecated-experimental-coroutine)
if(GOLDRIFT_WERROR)
  list(APPEND GOLDRIFT_WEB_WARNINGS -Werror)
endif()
# try/catch as on the desktop (bad data files are reported, not fatal). Tail calls: clang 14
# compiles a routine's hand-over to the one it resumes (await_suspend returning a handle) as a
# tail call, which WebAssembly has as a feature of its own (in every current browser).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/platform/sdl/")
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/platform/web/")
list(FILTER CORE_SOURCES EXCLUDE REGEX "/src/app/")
add_library(goldrift_core STATIC ${CORE_SOURCES})
target_include_directories(goldrift_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
# nlohmann/json, glm and fmt (header-only here) are copied from Debian's -dev packages.
target_include_directories(goldrift_core SYSTEM PUBLIC ${prefix}/include)
target_compile_options(goldrift_core PRIVATE ${GOLDRIFT_WEB_WARNINGS})
target_compile_definitions(goldrift_core PUBLIC GOLDRIFT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" FMT_HEADER_ONLY=1)
target_link_libraries(goldrift_core PUBLIC ${prefix}/lib/libsqlite3.a)

# The SDL backend, and the page's side of the platform (the browser's store, the page hooks).
set(SDL_LIBS ${prefix}/lib/libSDL2_ttf.a ${prefix}/lib/libfreetype.a ${prefix}/lib/libSDL2_image.a
             ${prefix}/lib/libSDL2_mixer.a ${prefix}/lib/libSDL2.a)
file(GLOB SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(goldrift_sdl STATIC ${SDL_SOURCES} ${WEB_SOURCES})
target_include_directories(goldrift_sdl SYSTEM PRIVATE ${prefix}/include/SDL2)
target_compile_options(goldrift_sdl PRIVATE ${GOLDRIFT_WEB_WARNINGS})
target_link_libraries(goldrift_sdl PUBLIC goldrift_core ${SDL_LIBS})

# The program: the game's scenes (src/app without the command line) and the page's main loop.
set(APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/Scenes.cpp ${CMAKE_SOURCE_DIR}/src/app/SceneServices.cpp
                ${CMAKE_SOURCE_DIR}/src/app/SceneSound.cpp ${CMAKE_SOURCE_DIR}/src/app/ScriptActions.cpp)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(goldrift ${APP_SOURCES} ${WEB_APP_SOURCES})
target_compile_options(goldrift PRIVATE ${GOLDRIFT_WEB_WARNINGS})
target_link_libraries(goldrift PRIVATE goldrift_sdl goldrift_core)
target_compile_definitions(goldrift PRIVATE GOLDRIFT_VERSION="${PROJECT_VERSION}")

# What the page downloads besides the program: the data folder with the game's faces in its
# fonts/ (cmake/Fonts.cmake) and DejaVu Sans for text they lack, in one preloaded package. The
# sounds are not in it: the game renders them from their recipes (data/sound) straight into
# the mixer's memory when a screen first needs them, which keeps 22 MB of stereo WAV out of
# the download.
set(GOLDRIFT_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                       /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# (SHELL: keeps each option with its argument: CMake folds repeated options into one.)
set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data" "SHELL:--exclude-file *.md")
foreach(font ${GOLDRIFT_WEB_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND preload "SHELL:--preload-file ${font}@/usr/share/fonts/truetype/dejavu/${name}")
endforeach()
foreach(font ${GOLDRIFT_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND preload "SHELL:--preload-file ${font}@/data/fonts/${name}")
endforeach()
set(link_flags
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_goldrift_web_objects,_goldrift_web_balance,_goldrift_web_player,_goldrift_web_hook,_goldrift_web_frames,_goldrift_web_visibility
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sEXIT_RUNTIME=0
  # What SDL's own JavaScript calls (the sound unlocked by the first touch, its callbacks).
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
target_link_options(goldrift PRIVATE ${link_flags} ${preload})
set_target_properties(goldrift PROPERTIES SUFFIX ".js" LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/library.js")
