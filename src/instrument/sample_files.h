// Saving the current instrument to a sample file and loading it from one.
#pragma once
#include <string>

// Loads the current instrument from fileName; an empty name opens the file selector.
void LoadSample(const std::string& fileName);
// Saves the current instrument to a sample file chosen by the user.
void SaveSample();
