// Shows the logo with what Windows already has: OleLoadPicture decodes the
// GIF (transparency included) on every Windows version the program runs on.
#include "host/picture.h"

#include <ole2.h>
#include <olectl.h>

Picture::~Picture()
{
    if (picture_) picture_->Release();
}

bool Picture::load_resource(int id)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found) return false;
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || size == 0) return false;

    // The stream takes its own copy; it frees the memory when released.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy) return false;
    void* target = GlobalLock(copy);
    if (!target) {
        GlobalFree(copy);
        return false;
    }
    CopyMemory(target, bytes, size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        GlobalFree(copy);
        return false;
    }
    IPicture* picture = nullptr;
    HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                reinterpret_cast<void**>(&picture));
    stream->Release();
    if (FAILED(hr) || !picture) return false;
    if (picture_) picture_->Release();
    picture_ = picture;
    return true;
}

void Picture::draw(HDC dc, const RECT& rect) const
{
    if (!picture_) return;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    // Source rectangle in HIMETRIC runs bottom-up: start at the height, go up.
    picture_->Render(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     0, height, width, -height, &rect);
}
