// The logo drawn with a mask (see picture.h): the screen is cleared through
// the mask, then the picture, black where transparent, is painted over it.
#include "host/picture.h"

namespace {

// The colour the build step gives the logo's transparent pixels.
constexpr COLORREF key_colour = RGB(255, 0, 255);

}  // namespace

bool Picture::load_resource(int id)
{
    image_.reset();
    mask_.reset();
    Bitmap image(static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!image) return false;
    BITMAP info{};
    GetObjectA(image.get(), sizeof info, &info);
    Bitmap mask(CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr));
    {
        HDC screen = GetDC(nullptr);
        MemoryDc from(CreateCompatibleDC(screen)), to(CreateCompatibleDC(screen));
        ReleaseDC(nullptr, screen);
        Selection from_image(from.get(), image.get()), to_mask(to.get(), mask.get());
        // Colour to monochrome: the background colour becomes white, all else black.
        SetBkColor(from.get(), key_colour);
        BitBlt(to.get(), 0, 0, info.bmWidth, info.bmHeight, from.get(), 0, 0, SRCCOPY);
        // The key colour becomes black in the picture, so it adds nothing when
        // painted: the mask's white turns black (the background colour), its
        // black white (the text colour), and the two are ANDed.
        SetBkColor(from.get(), RGB(0, 0, 0));
        SetTextColor(from.get(), RGB(255, 255, 255));
        BitBlt(from.get(), 0, 0, info.bmWidth, info.bmHeight, to.get(), 0, 0, SRCAND);
    }
    image_ = std::move(image);
    mask_ = std::move(mask);
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    return true;
}

void Picture::draw(HDC dc, const RECT& rect) const
{
    if (!image_) return;
    MemoryDc source(CreateCompatibleDC(dc));
    const int mode = SetStretchBltMode(dc, COLORONCOLOR);
    const COLORREF old_back = SetBkColor(dc, RGB(255, 255, 255)), old_text = SetTextColor(dc, RGB(0, 0, 0));
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    {
        Selection mask(source.get(), mask_.get());
        StretchBlt(dc, rect.left, rect.top, w, h, source.get(), 0, 0, width_, height_, SRCAND);
    }
    {
        Selection image(source.get(), image_.get());
        StretchBlt(dc, rect.left, rect.top, w, h, source.get(), 0, 0, width_, height_, SRCPAINT);
    }
    SetBkColor(dc, old_back);
    SetTextColor(dc, old_text);
    SetStretchBltMode(dc, mode);
}
