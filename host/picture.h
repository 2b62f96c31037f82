// The logo: a bitmap resource, made at build time from the GIF in res/, drawn
// stretched into a rectangle with its key-coloured pixels left transparent.
// Plain GDI: no picture decoder is loaded to show it.
#pragma once

#include <windows.h>

#include "host/handles.h"

class Picture {
public:
    // Loads a bitmap resource of the program; false when there is none.
    bool load_resource(int id);
    // Draws the whole picture stretched to fill rect, transparent pixels left as they are.
    void draw(HDC dc, const RECT& rect) const;
    bool loaded() const { return static_cast<bool>(image_); }

private:
    Bitmap image_;  // the key colour turned black
    Bitmap mask_;   // white where transparent, black elsewhere
    int width_ = 0, height_ = 0;
};
