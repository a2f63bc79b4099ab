# The tool tests read orvane-mod's JSON and check its CRC-32 values.
target_link_libraries(orvane_tests_module PRIVATE nlohmann_json::nlohmann_json ZLIB::ZLIB)
