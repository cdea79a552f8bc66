#include "tests/win/frame/window_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/win/harness/harness.h"

PixelDifference Compare(const WindowImage& before, const WindowImage& after) {
    PixelDifference difference;
    if (before.width != after.width || before.height != after.height) {
        difference.pixels = std::max(before.width * before.height, after.width * after.height);
        difference.bounds = RECT{0, 0, std::max(before.width, after.width), std::max(before.height, after.height)};
        return difference;
    }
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
    if (difference.pixels == 0) difference.bounds = RECT{};
    return difference;
}

namespace {

// Both pictures of a failed comparison go to the artifacts folder, numbered in the
// order of the failures, so that what was left stale can be seen.
void KeepDifferingPictures(const WindowImage& onScreen, const WindowImage& repainted) {
    const char* artifacts = std::getenv("TAMARIN_ARTIFACTS");
    if (!artifacts) return;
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
    const WindowImage onScreen = CaptureWindow(window);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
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
