// The themed drawing of the standard controls: push buttons, check boxes,
// group boxes, edit and list boxes drawn in an XP-like look that is the same
// on every Windows the program runs on.
#pragma once

// Looks 1 (blue), 2 (olive) and 3 (silver) switch the themed drawing on for
// every window of this thread, present or created later; any other look
// switches it off.
void apply_control_theme(int look);
// The look the program's windows use.
inline constexpr int theme_look_standard = 1;
