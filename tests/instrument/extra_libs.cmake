# The sound-file tests make their fixtures with libsndfile.
target_link_libraries(orvane_tests_instrument PRIVATE PkgConfig::SNDFILE)
