# The key translation of the SDL backend is checked here without a display.
target_link_libraries(orvane_tests_platform PRIVATE orvane_platform_sdl_keys)
