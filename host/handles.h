// Small owners for Win32 handles: each gives its handle back once, cannot be
// copied, and can be moved.
#pragma once

#include <windows.h>

#include <utility>


// Owns one handle, with null meaning none, and frees it with a fresh Free{} only when it is not
// null, so an empty or moved-from Holder frees nothing.
template <typename Handle, typename Free>
class Holder {
public:
    Holder() = default;
    explicit Holder(Handle handle) : handle_(handle) {}
    ~Holder() { reset(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    Holder(Holder&& other) noexcept : handle_(other.release()) {}
    // The held handle is freed before the other's is taken; the self check keeps a self-move from
    // freeing the handle it would then keep.
    Holder& operator=(Holder&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.release();
        }
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Gives up ownership without freeing: the caller must free what it returns.
    Handle release() { return std::exchange(handle_, nullptr); }
    void reset() {
        // Nulling after freeing makes a second reset, or the destructor after a reset, do nothing.
        if (handle_) Free{}(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DeleteMemoryDc {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

using Brush = Holder<HBRUSH, DeleteGdiObject>;
using Pen = Holder<HPEN, DeleteGdiObject>;
using Bitmap = Holder<HBITMAP, DeleteGdiObject>;
using Region = Holder<HRGN, DeleteGdiObject>;
using MemoryDc = Holder<HDC, DeleteMemoryDc>;

// A DC from GetDC or GetWindowDC, released to its window.
class WindowDc {
public:
    // The window is kept because ReleaseDC needs the window the DC came from; a null dc holds
    // nothing and is never released.
    WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
    ~WindowDc() { reset(); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    // The moved-from object keeps its window but gets a null dc, so its destructor releases
    // nothing.
    WindowDc(WindowDc&& other) noexcept
        : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDc& operator=(WindowDc&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = other.window_;
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    void reset() {
        if (dc_) ReleaseDC(window_, dc_);
        dc_ = nullptr;
    }
    HWND window_;
    HDC dc_;
};

// BeginPaint / EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), paint_{} {
        // On a failed BeginPaint window_ is nulled, so get gives null and EndPaint is never called
        // for it.
        if (!BeginPaint(window_, &paint_)) window_ = nullptr;
    }
    ~PaintDc() { reset(); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    PaintDc(PaintDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), paint_(other.paint_) {}
    PaintDc& operator=(PaintDc&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
            paint_ = other.paint_;
        }
        return *this;
    }

    // Tests window_ rather than paint_.hdc: a moved-from PaintDc keeps a copy of paint_ but no
    // window, and must report no DC.
    HDC get() const { return window_ ? paint_.hdc : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    void reset() {
        if (window_) EndPaint(window_, &paint_);
        window_ = nullptr;
    }
    HWND window_;
    PAINTSTRUCT paint_;
};

// An object selected into a DC; the previous one goes back on destruction.
// Declare it after the holder of the object so it is undone first.
class Selection {
public:
    // A null object selects nothing and puts nothing back; otherwise previous_ holds what
    // SelectObject returned, which may be HGDI_ERROR.
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~Selection() { reset(); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    Selection(Selection&& other) noexcept
        : dc_(other.dc_), previous_(std::exchange(other.previous_, nullptr)) {}
    Selection& operator=(Selection&& other) noexcept {
        if (this != &other) {
            reset();
            dc_ = other.dc_;
            previous_ = std::exchange(other.previous_, nullptr);
        }
        return *this;
    }

private:
    void reset() {
        // Afterwards previous_ is null, so a destructor following a move or an earlier reset
        // selects nothing again.
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
        previous_ = nullptr;
    }
    HDC dc_;
    HGDIOBJ previous_;
};

struct CloseKey {
    void operator()(HKEY h) const { RegCloseKey(h); }
};

using Font = Holder<HFONT, DeleteGdiObject>;
using Key = Holder<HKEY, CloseKey>;

// A handle from CreateFileA; INVALID_HANDLE_VALUE means none.
class FileHandle {
public:
    FileHandle() = default;
    // Goes through reset so that INVALID_HANDLE_VALUE, the failure value of CreateFileA, is stored
    // as null.
    explicit FileHandle(HANDLE h) { reset(h); }
    ~FileHandle() { reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    // Closes the handle held, if any, and holds h instead.
    void reset(HANDLE h = nullptr)
    {
        if (h_) CloseHandle(h_);
        // Maps INVALID_HANDLE_VALUE to null because operator bool and the close above test only
        // for null, so a failed open reads as empty and never reaches CloseHandle.
        h_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
    }

private:
    HANDLE h_ = nullptr;
};
