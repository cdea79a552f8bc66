#include "tests/win/frame/window_image.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/win/harness/harness.h"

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
