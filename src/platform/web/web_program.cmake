# The program in the browser: the core, the web backend and the page around them. The site
# (page, script, WebAssembly, demo song) is put together in build-web/site/.
set(ORVANE_WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(orvane_web ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
target_link_libraries(orvane_web PRIVATE orvane_core orvane_sound_files orvane_platform_web)
set_property(TARGET orvane_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/never_sleeps.txt)
orvane_warnings(orvane_web)
set_target_properties(orvane_web PROPERTIES OUTPUT_NAME orvane SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${ORVANE_WEB_SITE})
# Every wait sleeps under ASYNCIFY; the command tables are called through pointers, so indirect
# calls stay instrumented, but for the code listed in never_sleeps.txt (a third of the
# WebAssembly's size): code that calls through pointers but never waits. The stack
# is given, as emscripten's default shrank from 5 MiB to 64 KiB over the releases, and its end
# is watched so that an overrun is reported instead of corrupting memory.
target_link_options(orvane_web PRIVATE
    -sMALLOC=emmalloc -sSUPPORT_LONGJMP=0 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=@${CMAKE_CURRENT_SOURCE_DIR}/platform/web/never_sleeps.txt" -sTOTAL_STACK=1048576 -sSTACK_OVERFLOW_CHECK=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_orvane_web_key,_orvane_web_mouse_move,_orvane_web_mouse_button,_orvane_web_drop,_orvane_web_shown_frame,_orvane_web_shown_palette,_orvane_web_audio_rate,_orvane_web_audio_started,_orvane_web_audio_render,_orvane_web_audio_playing,_orvane_web_audio_changes
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
   )
set(web_page_files index.html orvane_page.js orvane_worklet.js orvane_service_worker.js manifest.webmanifest)
foreach(page_file ${web_page_files})
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page/${page_file} ${ORVANE_WEB_SITE}/${page_file} COPYONLY)
endforeach()

# The icons, drawn by a script; then a gzip and a brotli copy beside every file, for any static
# server that sends them (./web.sh's does).
find_program(ORVANE_PYTHON3 python3 REQUIRED)
find_program(ORVANE_NODE NAMES node nodejs REQUIRED)
add_custom_command(OUTPUT ${ORVANE_WEB_SITE}/icon.svg ${ORVANE_WEB_SITE}/icon-192.png ${ORVANE_WEB_SITE}/icon-512.png
    COMMAND ${ORVANE_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page/make_icons.py ${ORVANE_WEB_SITE}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page/make_icons.py)
# The demo song as differences of its bytes (platform/web/delta_song.js).
add_custom_command(OUTPUT ${ORVANE_WEB_SITE}/demo.delta
    COMMAND ${ORVANE_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/delta_song.js ${CMAKE_SOURCE_DIR}/examples/demo.mod
        ${ORVANE_WEB_SITE}/demo.delta
    DEPENDS ${CMAKE_SOURCE_DIR}/examples/demo.mod ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/delta_song.js)
add_custom_target(orvane_web_site ALL
    COMMAND ${ORVANE_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/compress_site.js ${ORVANE_WEB_SITE}
    DEPENDS orvane_web ${ORVANE_WEB_SITE}/icon.svg ${ORVANE_WEB_SITE}/demo.delta
        ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/compress_site.js
    VERBATIM)

# A copy of a library of the program built with C++ exceptions, for the replay tool: the
# headless backend's "script ended" unwinds through every frame.
function(orvane_with_exceptions target copy)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(whole_paths)
    foreach(source ${sources})
        if(IS_ABSOLUTE ${source})
            list(APPEND whole_paths ${source})
        else()
            list(APPEND whole_paths ${folder}/${source})
        endif()
    endforeach()
    add_library(${copy} STATIC ${whole_paths})
    # The library's own include folders and options (the generated version header, the JSON
    # headers), then exceptions.
    target_include_directories(${copy} PRIVATE ${CMAKE_SOURCE_DIR}/src $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_options(${copy} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -fexceptions)
    orvane_warnings(${copy})
endfunction()

# The replay tool under Node, on the headless backend: the same script must give the same
# sound bytes as the native tool. CLI11 is a header library: only its folder is put in reach.
if(EXISTS /usr/include/CLI/CLI.hpp)
    foreach(library orvane_core orvane_sound_files orvane_platform_headless orvane_platform_common)
        orvane_with_exceptions(${library} ${library}_eh)
    endforeach()
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli11)
    file(CREATE_LINK /usr/include/CLI ${CMAKE_BINARY_DIR}/cli11/CLI SYMBOLIC)
    add_executable(orvane_replay_node ${CMAKE_SOURCE_DIR}/tools/orvane_replay/main.cpp
        ${CMAKE_SOURCE_DIR}/tools/orvane_replay/wav_export.cpp)
    target_include_directories(orvane_replay_node PRIVATE ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/src
        $<TARGET_PROPERTY:orvane_core,INCLUDE_DIRECTORIES>)
    target_include_directories(orvane_replay_node SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/cli11)
    target_compile_options(orvane_replay_node PRIVATE -fexceptions)
    target_link_libraries(orvane_replay_node PRIVATE orvane_core_eh orvane_sound_files_eh orvane_platform_headless_eh
        orvane_platform_common_eh)
    set_target_properties(orvane_replay_node PROPERTIES OUTPUT_NAME orvane-replay SUFFIX .js
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
    target_link_options(orvane_replay_node PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
        -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576
        -sWASM_ASYNC_COMPILATION=0)
    orvane_warnings(orvane_replay_node)
endif()
