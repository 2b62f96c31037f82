// The logo drawn with a mask (see picture.h): the screen is cleared through
// the mask, then the picture, black where transparent, is painted over it.
#include "host/picture.h"

namespace {

// The colour the build step gives the logo's transparent pixels.
constexpr COLORREF key_colour = RGB(255, 0, 255);

}  // namespace

Picture::~Picture() { release(); }

void Picture::release()
{
    if (image_) DeleteObject(image_);
    if (mask_) DeleteObject(mask_);
    image_ = mask_ = nullptr;
}

bool Picture::load_resource(int id)
{
    release();
    HBITMAP image = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!image) return false;
    BITMAP info{};
    GetObjectA(image, sizeof info, &info);
    HBITMAP mask = CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr);
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old_from = SelectObject(from, image), old_to = SelectObject(to, mask);
    // Colour to monochrome: the background colour becomes white, all else black.
    SetBkColor(from, key_colour);
    BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    // The key colour becomes black in the picture, so it adds nothing when
    // painted: the mask's white turns black (the background colour), its
    // black white (the text colour), and the two are ANDed.
    SetBkColor(from, RGB(0, 0, 0));
    SetTextColor(from, RGB(255, 255, 255));
    BitBlt(from, 0, 0, info.bmWidth, info.bmHeight, to, 0, 0, SRCAND);
    SelectObject(from, old_from);
    SelectObject(to, old_to);
    DeleteDC(from);
    DeleteDC(to);
    image_ = image;
    mask_ = mask;
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    return true;
}

void Picture::draw(HDC dc, const RECT& rect) const
{
    if (!image_) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, mask_);
    const int mode = SetStretchBltMode(dc, COLORONCOLOR);
    const COLORREF old_back = SetBkColor(dc, RGB(255, 255, 255)), old_text = SetTextColor(dc, RGB(0, 0, 0));
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    StretchBlt(dc, rect.left, rect.top, w, h, source, 0, 0, width_, height_, SRCAND);
    SelectObject(source, image_);
    StretchBlt(dc, rect.left, rect.top, w, h, source, 0, 0, width_, height_, SRCPAINT);
    SetBkColor(dc, old_back);
    SetTextColor(dc, old_text);
    SetStretchBltMode(dc, mode);
    SelectObject(source, old);
    DeleteDC(source);
}
