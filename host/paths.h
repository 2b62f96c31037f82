// How two full paths stand to each other, compared as Windows compares names:
// whatever the letter case, the separator ("\" or "/"), a device prefix or
// final backslashes. Double-byte characters are stepped over as a whole, so a
// trail byte 0x5C is no separator and a trail byte in "a".."z" is no letter.
// Nothing here needs <windows.h>.
#pragma once

#include "host/text.h"

// A path in one spelling for each place: "/" becomes "\", "\\?\" and "\\.\"
// are dropped ("\\?\UNC\" becomes "\\"), runs of separators become one (the
// "\\" that opens a share's name stays), final separators go, and single-byte
// letters are upper case; a lead byte without its trail byte becomes "?", as
// Windows converts it. Give it full paths: "." and ".." are not resolved.
Text path_key(const Text& path);

enum class PathRelation {
    apart,   // neither holds the other (or one of them is empty)
    same,    // one place
    inside,  // the first lies below the second
    holds,   // the second lies below the first
};

PathRelation path_relation(const Text& a, const Text& b);

// Whether a text names a whole drive: "C:" or "C:\" ("/" taken for "\").
bool is_drive_root(const Text& path);
