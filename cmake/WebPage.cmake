# The game's web page: <build>/site holds everything a static web server serves,
#   index.html         the page (loading bar, the canvas, fullscreen button, sound notice)
#   alley-runner.js    the game's loader and the page's bridge to it (window.alley)
#   alley-runner.wasm  the game
#   alley-runner.data  the game's own files (the font and its licence, the translation
#                      catalogues), preloaded
#   icon.svg           the page's icon
# and nothing else (docs/web.md: hosting it).
#
# One frame per animation frame of the browser (emscripten_set_main_loop); no threads, so
# the page needs no cross-origin isolation and any static server will do. The data folder
# lives in IndexedDB (IDBFS), read in before the game starts and written back after each
# save (web/page-bridge.js).

set(ALLEY_SITE ${CMAKE_BINARY_DIR}/site)
set(ALLEY_PAGE_SRC ${CMAKE_CURRENT_SOURCE_DIR}/apps/alley-runner/web)

# The game's files, where the game looks for them from its program folder ("/" in a page):
# /share/games/alley-runner. The page carries a copy of the font, so the font's licence
# notice goes with it.
set(ALLEY_WEB_FILES ${CMAKE_BINARY_DIR}/web-files)
find_file(ALLEY_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(ALLEY_FONT_COPYRIGHT copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
configure_file(${ALLEY_FONT} ${ALLEY_WEB_FILES}/fonts/DejaVuSans.ttf COPYONLY)
configure_file(${ALLEY_FONT_COPYRIGHT} ${ALLEY_WEB_FILES}/fonts/DejaVuSans.copyright COPYONLY)

set_target_properties(alley-runner PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ALLEY_SITE} SUFFIX ".js")
target_link_options(alley-runner PRIVATE
  -sENVIRONMENT=web
  # WebGL 2 is OpenGL ES 3.0, the renderer's API; no WebGL 1 fallback.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # The data folder in IndexedDB.
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  # What SDL's emscripten audio calls from its JavaScript (the resume on the first input),
  # listed in a file: the names start with a dollar sign, which no shell quoting keeps.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${ALLEY_PAGE_SRC}/library-functions.txt
  --pre-js ${ALLEY_PAGE_SRC}/page-bridge.js
  "--preload-file=${ALLEY_WEB_FILES}@/share/games/alley-runner")
set_property(TARGET alley-runner APPEND PROPERTY LINK_DEPENDS ${ALLEY_PAGE_SRC}/page-bridge.js
             ${ALLEY_WEB_FILES}/fonts/DejaVuSans.ttf ${ALLEY_CATALOGUE_FILES})
# Optimised for speed; the size budget (docs/web.md) leaves room.
target_link_options(alley-runner PRIVATE -O2)

# The page and its icon, written next to the game after every link: the page carries the
# sizes of the game's two large files, the loading bar's total.
add_custom_command(TARGET alley-runner POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${ALLEY_SITE} -DPAGE=${ALLEY_PAGE_SRC}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WritePage.cmake
  COMMENT "The web page")
set_property(TARGET alley-runner APPEND PROPERTY LINK_DEPENDS ${ALLEY_PAGE_SRC}/index.html ${ALLEY_PAGE_SRC}/icon.svg)
