// The help pages.
#pragma once

// Shows the help pages until the user leaves them.
void ShowHelp();
