#include "instrument/sample_test.h"

// The sample test and the bank browser come with their own screens; until then the controls
// are bound and do nothing.
void TestSample() {}

void BrowseBank() {}
