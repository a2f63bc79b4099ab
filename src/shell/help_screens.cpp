#include "shell/help_screens.h"

// The help pages come with their own screen; until then F1 is bound and does nothing.
void ShowHelp() {}
