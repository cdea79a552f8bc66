/*
 * Copies pixels from a device context into top-down 32-bit pictures and compares two such
 * pictures. The three capture functions differ in where the source context comes from and which
 * rectangle they use; each words a description for error messages, hands the work to Copy and lets
 * RefuseOneColour judge the result. Held objects release contexts and bitmaps whichever way a
 * function ends.
 */
#include "winread/capture.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "winread/held.h"

namespace winread {

namespace {

// Gives position and size, not the four edges: a RECT of 10, 20, 110, 70 reads "10,20 100x50".
std::string Place(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// The caller passes the error number, because calls made between the failure and the throw could
// replace the thread's last error.
[[noreturn]] void Failed(const std::string& what, const char* call, DWORD error) {
    throw std::runtime_error(what + " could not be captured: " + call + " failed (" + SystemError(error) + ")");
}

// Copies the rectangle of source into a top-down 32-bit picture; hideCaret around the copy.
Picture Copy(HDC source, const RECT& rect, const std::string& what, bool hideCaret) {
    Picture picture;
    picture.width = rect.right - rect.left;
    picture.height = rect.bottom - rect.top;
    // Right and bottom are exclusive edges, so a reversed rectangle gives a negative size; it must
    // stop here, before the size reaches the bitmap header and the unsigned product below.
    if (picture.width <= 0 || picture.height <= 0)
        throw std::runtime_error(what + " could not be captured: the rectangle " + Place(rect) + " is empty");
    BITMAPINFO info{};
    // The negative height puts the top row first in memory, as Picture::At expects. Rows of 32-bit
    // pixels need no padding, so the bitmap can later be read as one run.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const Held<HDC> memory(CreateCompatibleDC(source), [](HDC dc) { DeleteDC(dc); });
    if (!memory) Failed(what, "CreateCompatibleDC", GetLastError());
    const Held<HBITMAP> canvas(CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0),
                               [](HBITMAP bitmap) { DeleteObject(bitmap); });
    if (!canvas || !bits) Failed(what, "CreateDIBSection", GetLastError());
    const char* failed = nullptr;
    DWORD error = 0;
    {
        // This scope ends the selection before canvas and memory are released; DeleteObject does
        // not delete a bitmap that is still selected into a DC.
        const Held<HGDIOBJ> selected = Selected(memory.Get(), canvas.Get());
        // Hiding is cumulative, so the ShowCaret below has to match it. That is why a failure in
        // between is noted and thrown only after the block.
        if (hideCaret) HideCaret(nullptr);
        // GDI may batch drawing, so the bitmap's memory is read only after GdiFlush.
        if (!BitBlt(memory.Get(), 0, 0, picture.width, picture.height, source, rect.left, rect.top, SRCCOPY))
            failed = "BitBlt";
        else if (!GdiFlush())
            failed = "GdiFlush";
        // Read before ShowCaret and the deselection, which could overwrite it; it counts only when
        // failed is set.
        error = GetLastError();
        if (hideCaret) ShowCaret(nullptr);
    }
    if (failed) Failed(what, failed, error);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    // The top byte carries no colour and is cleared so that pixels compare by value: 0xFF102030
    // and 0x00102030 become equal.
    std::transform(pixels, pixels + picture.pixels.size(), picture.pixels.begin(),
                   [](uint32_t pixel) { return pixel & 0x00FFFFFF; });
    return picture;
}

void RefuseOneColour(const Picture& picture, OneColour oneColour, const std::string& what) {
    if (oneColour == OneColour::IsAnError && picture.OneColour())
        throw std::runtime_error(what + " came out one colour: the screen was not read");
}

}  // namespace

// True for an empty picture, where front() is never reached, and for a single pixel, so capturing
// one pixel needs OneColour::Allowed.
bool Picture::OneColour() const {
    return std::all_of(pixels.begin(), pixels.end(), [&](uint32_t pixel) { return pixel == pixels.front(); });
}

Picture CaptureScreen(const RECT& screen, OneColour oneColour) {
    const std::string what = "the screen's rectangle " + Place(screen);
    const Held<HDC> source(GetDC(nullptr), [](HDC dc) { ReleaseDC(nullptr, dc); });
    if (!source) Failed(what, "GetDC", GetLastError());
    const Picture picture = Copy(source.Get(), screen, what, false);
    RefuseOneColour(picture, oneColour, what);
    return picture;
}

Picture CaptureWindow(HWND window) {
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(window));
    const std::string what = std::string("window ") + handle;
    RECT rect{};
    if (!GetWindowRect(window, &rect)) Failed(what, "GetWindowRect", GetLastError());
    // Children are not clipped out.
    const Held<HDC> source(GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE), [window](HDC dc) { ReleaseDC(window, dc); });
    if (!source) Failed(what, "GetDCEx", GetLastError());
    // The window DC has its origin at the window's top left corner, so the screen rectangle is
    // shifted: 100,50 to 500,350 becomes 0,0 to 400,300.
    const Picture picture = Copy(source.Get(), RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, what, true);
    // A window with its frame is never one colour.
    RefuseOneColour(picture, OneColour::IsAnError, what);
    return picture;
}

// The context stays the caller's and is not released here.
Picture CaptureDc(HDC source, const RECT& rect, OneColour oneColour) {
    const std::string what = "the device context's rectangle " + Place(rect);
    Picture picture = Copy(source, rect, what, false);
    RefuseOneColour(picture, oneColour, what);
    return picture;
}

PixelDifference Compare(const Picture& before, const Picture& after) {
    PixelDifference difference;
    if (before.width != after.width || before.height != after.height) {
        // For 100x50 against 80x60 this gives 5000 pixels, the larger area, with bounds of 100x60.
        difference.pixels = std::max(before.width * before.height, after.width * after.height);
        difference.bounds = RECT{0, 0, std::max(before.width, after.width), std::max(before.height, after.height)};
        return difference;
    }
    RECT& b = difference.bounds;
    // Starts inside out, so the first differing pixel sets all four edges.
    b = RECT{before.width, before.height, 0, 0};
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            if (before.At(x, y) == after.At(x, y)) continue;
            ++difference.pixels;
            // The + 1 keeps right and bottom exclusive: a lone difference at 3,4 gives 3,4,4,5.
            b = RECT{std::min<LONG>(b.left, x), std::min<LONG>(b.top, y), std::max<LONG>(b.right, x + 1),
                     std::max<LONG>(b.bottom, y + 1)};
        }
    if (difference.pixels == 0) b = RECT{};
    return difference;
}

}  // namespace winread
