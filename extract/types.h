// The fifteen fixed types, in the order every run works through them. The main
// window's check boxes are named after them (a compile-time check there ties
// the two together).
#pragma once

inline constexpr int fixed_type_count = 15;
inline constexpr const char* fixed_types[fixed_type_count] = {
    "FLV", "SWF", "MPG", "RM", "RMVB", "WMV", "AVI", "MP3", "WAV", "WMA", "JPG", "BMP", "GIF", "PNG", "ICO",
};
