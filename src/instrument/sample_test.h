// Playing the current instrument on the keyboard, and the bank of sample files.
#pragma once

// Plays the current instrument from the keyboard.
void TestSample();
// Lists the sample files of the current directory and plays or loads them.
void BrowseBank();
