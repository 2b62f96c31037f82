// The themed drawing of the standard controls: push buttons, check boxes,
// group boxes, edit and list boxes drawn in an XP-like look that is the same
// on every Windows the program runs on.
#pragma once

// Switches the themed drawing on for every window of this thread, present or
// created later.
void apply_control_theme();
