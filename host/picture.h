// A GIF (or other picture) resource decoded by the system's own OLE picture
// support and drawn stretched into a rectangle.
#pragma once

#include <windows.h>

struct IPicture;

class Picture {
public:
    Picture() = default;
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Loads an RCDATA resource of the program; false when it cannot be decoded.
    bool load_resource(int id);
    // Draws the whole picture stretched to fill rect, transparent pixels left as they are.
    void draw(HDC dc, const RECT& rect) const;
    bool loaded() const { return picture_ != nullptr; }

private:
    IPicture* picture_ = nullptr;
};
