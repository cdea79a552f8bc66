/*
 * Takes a window's pixels off the screen and counts where two such pictures differ.
 * CompareWithFullRepaint captures once, forces a repaint, captures again and gives both pictures
 * to Compare; if they differ and an artifacts folder is set, both are saved. A capture that fails
 * is thrown as std::runtime_error, while a picture that can't be saved is only reported on stderr,
 * so the comparison's result still reaches the caller.
 */
#include "tests/win/frame/window_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/win/harness/harness.h"

namespace {

// step is the call that failed; why, when given, replaces "failed (error N)".
[[noreturn]] void CaptureFailed(HWND window, const char* step, const char* why = nullptr) {
    char message[200];
    if (why) {
        std::snprintf(message, sizeof message, "window %p could not be captured: %s %s", static_cast<void*>(window),
                      step, why);
    } else {
        // GetLastError is read only here, so no call that could change it may come between the
        // failing step and this function.
        std::snprintf(message, sizeof message, "window %p could not be captured: %s failed (error %lu)",
                      static_cast<void*>(window), step, GetLastError());
    }
    throw std::runtime_error(message);
}

}  // namespace

WindowImage CaptureWindow(HWND window) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) CaptureFailed(window, "GetWindowRect");
    WindowImage image;
    image.width = rect.right - rect.left;
    image.height = rect.bottom - rect.top;
    if (image.width <= 0 || image.height <= 0) CaptureFailed(window, "GetWindowRect", "gave an empty rectangle");
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);

    BITMAPINFO info{};
    // The negative height makes row 0 the top row, as in WindowImage. At 32 bits a pixel the rows
    // have no padding, so the bitmap can be read as one run of width * height values.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), image.width, -image.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC source = GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE);  // children are not clipped out
    if (!source) CaptureFailed(window, "GetDCEx");
    HDC memory = CreateCompatibleDC(source);
    HBITMAP canvas = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    const char* failed = !memory ? "CreateCompatibleDC" : !canvas || !bits ? "CreateDIBSection" : nullptr;
    // Kept at once, because the clean-up calls further down can overwrite the last error.
    DWORD error = failed ? GetLastError() : 0;
    if (!failed) {
        HGDIOBJ previous = SelectObject(memory, canvas);
        // Hiding is counted, so this needs exactly one ShowCaret to undo it, whether or not the
        // copy works.
        HideCaret(nullptr);
        const bool copied = BitBlt(memory, 0, 0, image.width, image.height, source, 0, 0, SRCCOPY);
        // GDI may hold drawing calls back in a batch; the bits must not be read through the
        // pointer until GdiFlush has carried them out.
        const bool flushed = copied && GdiFlush();
        error = GetLastError();
        ShowCaret(nullptr);
        if (!flushed) {
            failed = copied ? "GdiFlush" : "BitBlt";
        } else {
            // The top byte of a 32-bit GDI pixel carries no colour and may hold anything. Left in,
            // it could make equal colours compare as different.
            const auto* pixels = static_cast<const uint32_t*>(bits);
            std::transform(pixels, pixels + image.pixels.size(), image.pixels.begin(),
                           [](uint32_t pixel) { return pixel & 0x00FFFFFF; });
        }
        // A bitmap can't be deleted properly while it is selected into a device context, so the
        // old one goes back first.
        SelectObject(memory, previous);
    }
    if (canvas) DeleteObject(canvas);
    if (memory) DeleteDC(memory);
    ReleaseDC(window, source);
    if (failed) {
        // Puts the saved code back for CaptureFailed to print.
        SetLastError(error);
        CaptureFailed(window, failed);
    }
    // A window with its frame is never one colour: one that is was not read from the screen.
    if (std::all_of(image.pixels.begin(), image.pixels.end(), [&](uint32_t pixel) { return pixel == image.pixels[0]; })) {
        CaptureFailed(window, "BitBlt", "gave a picture of one colour: the screen was not read");
    }
    return image;
}

PixelDifference Compare(const WindowImage& before, const WindowImage& after) {
    PixelDifference difference;
    if (before.width != after.width || before.height != after.height) {
        // Pictures of different sizes aren't compared pixel by pixel: the larger area counts as
        // differing. 100x50 against 120x40 gives 5000 pixels and the bounds 0,0,120,50.
        difference.pixels = std::max(before.width * before.height, after.width * after.height);
        difference.bounds = RECT{0, 0, std::max(before.width, after.width), std::max(before.height, after.height)};
        return difference;
    }
    // Starts inside out, so that the first differing pixel sets all four sides. Right and bottom
    // are exclusive: a single difference at x 3, y 2 gives 3,2,4,3.
    difference.bounds = RECT{before.width, before.height, 0, 0};
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            const size_t at = static_cast<size_t>(y) * before.width + x;
            if (before.pixels[at] == after.pixels[at]) continue;
            ++difference.pixels;
            difference.bounds.left = std::min<LONG>(difference.bounds.left, x);
            difference.bounds.top = std::min<LONG>(difference.bounds.top, y);
            difference.bounds.right = std::max<LONG>(difference.bounds.right, x + 1);
            difference.bounds.bottom = std::max<LONG>(difference.bounds.bottom, y + 1);
        }
    }
    // Without a difference the rectangle is still inside out, so it is replaced by an empty one.
    if (difference.pixels == 0) difference.bounds = RECT{};
    return difference;
}

namespace {

// Both pictures of a failed comparison go to the artifacts folder, numbered in the
// order of the failures, so that what was left stale can be seen.
void KeepDifferingPictures(const WindowImage& onScreen, const WindowImage& repainted) {
    const char* artifacts = std::getenv("TAMARIN_ARTIFACTS");
    if (!artifacts) return;
    // Counts for the life of the process, so the names start at 1 again in the next run.
    static int failures = 0;
    const std::string stem = std::string(artifacts) + "/differs" + std::to_string(++failures);
    for (const auto& [image, suffix] : {std::pair{&onScreen, "_on_screen.bmp"}, std::pair{&repainted, "_repainted.bmp"}}) {
        const std::string path = stem + suffix;
        if (!SaveBitmap(*image, std::wstring(path.begin(), path.end()))) {
            std::fprintf(stderr, "window_image: %s could not be written\n", path.c_str());
        }
    }
}

}  // namespace

PixelDifference CompareWithFullRepaint(HWND window) {
    // Must come before the redraw, which would wipe out any stale pixels this picture is meant to
    // show.
    const WindowImage onScreen = CaptureWindow(window);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Messages waiting in this thread's queue are handled before the second capture, so that
    // painting they cause is in the picture.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    const WindowImage repainted = CaptureWindow(window);
    const PixelDifference difference = Compare(onScreen, repainted);
    if (difference.pixels != 0) KeepDifferingPictures(onScreen, repainted);
    return difference;
}

bool SaveBitmap(const WindowImage& image, const std::wstring& path) {
    return harness::WriteBitmapFile(path, image.width, image.height, image.pixels);
}
