# The program in the browser: the core, the web backend and the page around them. The site
# (page, script, WebAssembly, demo song) is put together in build-web/site/.
set(ORVANE_WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(orvane_web ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(orvane_web PRIVATE orvane_core orvane_sound_files orvane_platform_web)
orvane_warnings(orvane_web)
set_target_properties(orvane_web PROPERTIES OUTPUT_NAME orvane SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${ORVANE_WEB_SITE})
# Every wait sleeps under ASYNCIFY; the command tables are called through pointers, so indirect
# calls stay instrumented. The headless backend's unwinds need exceptions everywhere.
target_link_options(orvane_web PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_orvane_web_key,_orvane_web_mouse_move,_orvane_web_mouse_button,_orvane_web_drop,_orvane_web_shown_frame,_orvane_web_shown_palette,_orvane_web_audio_started,_orvane_web_audio_render
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
   )
set(web_page_files index.html orvane_page.js)
foreach(page_file ${web_page_files})
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page/${page_file} ${ORVANE_WEB_SITE}/${page_file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/examples/demo.mod ${ORVANE_WEB_SITE}/demo.mod COPYONLY)
