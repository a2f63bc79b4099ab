# The replay tool's WAV export is checked here on its own, without running the tool.
target_sources(orvane_tests_tools PRIVATE ${PROJECT_SOURCE_DIR}/tools/orvane_replay/wav_export.cpp)
target_include_directories(orvane_tests_tools PRIVATE ${PROJECT_SOURCE_DIR}/tools)
# The MIDI test's sender is a virtual port of RtMidi on the test's own JACK server.
# The test watches the server as a JACK client of its own.
pkg_check_modules(RTMIDI REQUIRED IMPORTED_TARGET rtmidi)
pkg_check_modules(JACK REQUIRED IMPORTED_TARGET jack)
target_link_libraries(orvane_tests_tools PRIVATE PkgConfig::RTMIDI PkgConfig::JACK)
