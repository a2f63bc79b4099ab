#include "instrument/sample_files.h"

// The sample files come with their own commands; until then the controls are bound and do
// nothing.
void LoadSample(const std::string&) {}

void SaveSample() {}
