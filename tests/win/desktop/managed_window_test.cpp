// Run by under_window_manager.sh while Tamarin1 runs with its window managed by a
// window manager: the window's Win32 facts are those of the frame test without one
// (place and size as the form asks, the client area as the platform computes it from
// the frame's style and menu).
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(ManagedWindow, PlaceSizeAndClientAreaAsWithoutAManager) {
    HWND window = FindWindowW(nullptr, L"Form1");
    ASSERT_NE(nullptr, window) << "no window \"Form1\" runs";
    RECT outer{}, client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(212, outer.left);
    EXPECT_EQ(114, outer.top);
    EXPECT_EQ(618, outer.right - outer.left);
    EXPECT_EQ(491, outer.bottom - outer.top);

    RECT frame{0, 0, 0, 0};
    ASSERT_TRUE(AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                                   GetMenu(window) != nullptr,
                                   static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE))));
    EXPECT_EQ(618 - (frame.right - frame.left), client.right);
    EXPECT_EQ(491 - (frame.bottom - frame.top), client.bottom);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(212 - frame.left, origin.x);
    EXPECT_EQ(114 - frame.top, origin.y);
    // As measured without a window manager: caption and menu bar of 19 px each.
    EXPECT_EQ(610, client.right);
    EXPECT_EQ(445, client.bottom);
}

}  // namespace
