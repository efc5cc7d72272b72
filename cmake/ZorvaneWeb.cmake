# The browser build's own settings (included instead of the build-time tools).
set(ZORVANE_WEB_ASSET_DIR "" CACHE PATH "Art and sounds made by a desktop build of this tree")
if(NOT IS_DIRECTORY "${ZORVANE_WEB_ASSET_DIR}")
  message(FATAL_ERROR "ZORVANE_WEB_ASSET_DIR must name a desktop build's assets folder "
                      "(scripts/web sets it)")
endif()
set(ZORVANE_WEB_FONT "" CACHE FILEPATH "The CJK font packed with the page")

# Where the preloaded data sits in the page's file system.
set(ZORVANE_WEB_CONTENT_SOURCE ${ZORVANE_CONTENT_DIR})
set(ZORVANE_CONTENT_DIR /zorvane/content)
set(ZORVANE_ASSET_SOURCE ${ZORVANE_WEB_ASSET_DIR})
set(ZORVANE_ASSET_DIR /zorvane/assets)

# The desktop's back-ends that have a browser counterpart (`*_web.cpp`).
set(ZORVANE_SOURCE_EXCLUDE
    "platform/net/(http_client|curl_library)\.cpp$" "platform/device/clipboard\.cpp$"
    "platform/device/saved_file\.cpp$" "platform/device/share_sheet\.cpp$")

# Language features this emscripten's libc++ keeps elsewhere or lacks.
add_compile_options(-pthread "SHELL:-isystem ${PROJECT_SOURCE_DIR}/web/compat"
                    -Wno-deprecated-experimental-coroutine)
add_compile_definitions(ZORVANE_WEB=1)

# zorvane_web_page(TARGET): the page's script, wasm and packed data, and the page itself.
function(zorvane_web_page target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME zorvane SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(${target} PRIVATE
    -pthread -sPTHREAD_POOL_SIZE=8 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728 -sMAXIMUM_MEMORY=1073741824 -sTOTAL_STACK=4194304
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal -sMODULARIZE=0 -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=[callMain,FS,ccall] -sINVOKE_RUN=0
    -sEXPORTED_FUNCTIONS=[_main,_zorvane_node_window_center,_zorvane_node_text,_zorvane_node_takes_taps]
    "SHELL:--preload-file ${ZORVANE_WEB_CONTENT_SOURCE}@${ZORVANE_CONTENT_DIR}"
    "SHELL:--preload-file ${ZORVANE_ASSET_SOURCE}@${ZORVANE_ASSET_DIR}"
    "SHELL:--preload-file ${ZORVANE_WEB_FONT}@/zorvane/font/zorvane.ttf")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/web/page ${site}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZORVANE_WEB_CONTENT_SOURCE}/online ${site}/online)
endfunction()
