# The SDL backend's key translation, window fitting and audio resampling are checked here
# without a display or a device; so is the web backend's key table, and the event queue both
# share (over a host of the test's own).
target_link_libraries(orvane_tests_platform PRIVATE orvane_platform_sdl_keys orvane_platform_sdl_pure
    orvane_platform_web_keys orvane_platform_host_events)
