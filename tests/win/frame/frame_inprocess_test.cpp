// The form window built in this process, where the window's own settings can be
// read back directly: the icon and the menu bar's attachment.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "forms/Unit1.h"

namespace {

// Draws the icon on a fuchsia canvas and counts the pixels it covers.
int OpaquePixels(HICON icon) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, canvas);
    auto* pixels = static_cast<DWORD*>(bits);
    const DWORD background = 0x00FF00FF;
    std::fill(pixels, pixels + 32 * 32, background);
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    GdiFlush();
    int opaque = 0;
    for (int i = 0; i < 32 * 32; ++i) opaque += (pixels[i] & 0xFFFFFF) != background;
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
    return opaque;
}

TEST(FormWindow, ApplicationAndWindowUseMainIcon) {
    ASSERT_NE(nullptr, Application->Icon());
    EXPECT_EQ(612, OpaquePixels(Application->Icon())) << "the application icon is MAINICON";
    Application->CreateForm(Form1);
    ASSERT_NE(nullptr, Form1);
    WindowPeer* peer = WindowPeer::Of(*Form1);
    ASSERT_TRUE(peer && peer->Handle());
    HWND window = peer->Handle();
    auto big = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    EXPECT_EQ(Application->Icon(), big);
    EXPECT_EQ(Application->Icon(), small);
    EXPECT_EQ(612, OpaquePixels(big));
    EXPECT_NE(nullptr, GetMenu(window)) << "the menu bar is installed with the window";
    EXPECT_EQ(Application->MainForm(), Form1) << "the first form created is the main form";
}

}  // namespace
