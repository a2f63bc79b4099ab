#include "playscreen/play_screen.h"

// The play screen comes with its own command; until then the controls are bound and do
// nothing.
void PlayModule() {}

void PlayCurrentPattern() {}
