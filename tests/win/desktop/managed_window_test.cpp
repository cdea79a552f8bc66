// Run by under_window_manager.sh while Tamarin1 runs with its window managed by a
// window manager: the window's Win32 facts are those of the frame test without one
// (place and size as the form asks, the client area as the platform computes it from
// the frame's style and menu, and what its frame parts leave).
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win/harness/frame_parts.h"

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
    // As without a window manager: what the platform's frame, caption and menu bar leave.
    const harness::FrameParts parts = harness::FramePartsOf(window);
    ASSERT_GT(parts.menuBar, 0) << "the menu bar's height cannot be read (GetMenuBarInfo)";
    EXPECT_EQ(parts.ClientWidth(618), client.right) << parts.Describe();
    EXPECT_EQ(parts.ClientHeight(491), client.bottom) << parts.Describe();
}

}  // namespace
