# The SDL backend's key translation, window fitting and audio resampling are checked here
# without a display or a device; so is the web backend's key table.
target_link_libraries(orvane_tests_platform PRIVATE orvane_platform_sdl_keys orvane_platform_sdl_pure
    orvane_platform_web_keys)
