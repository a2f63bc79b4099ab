// The file selector: a window listing the files matching a mask and the subdirectories of the
// current directory, with a name field for the mask or a typed name.
#pragma once
#include <string>
#include <string_view>

// The mask of the last listing (at most 127 characters).
extern std::string LastMask;

// Lets the user choose or type a file; the mask's directory part and the chosen name, the
// typed name as it stands, or the empty string when the user cancels (the current directory
// is then back where it was). With a proposed name, the name field shows it over the listing
// of mask, and Enter or "OK" take it as it stands.
std::string SelectFile(std::string_view title, std::string_view mask, std::string_view proposed = {});

// Before a file is written in place of another: true when no regular file is there under name
// (a save to anything else fails on its own), or when the user answers OUI to replacing it
// (NON and Esc give false).
bool MayReplaceFile(const std::string& name);
