// The main window and its frame, end to end on the running program: the layout of
// the controls, the tool bar and status bar, scrolling, the focus order and pages.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/win/harness/faces.h"
#include "tests/win/harness/frame_parts.h"
#include "tests/win/harness/harness.h"

using namespace harness;

namespace {

// The stored layout: the form's outer size, the content's extent (the calendar's right
// edge; the tree's bottom edge plus the status bar), the bars' heights.
const int kStoredWidth = 618;
const int kStoredHeight = 491;
const int kExtentWidth = 583;
// The tree ends at 409 in the placement table below, and 409 + 19 = 428. Moving the tree or the
// calendar there means changing these extents too.
const int kExtentHeight = 428;
const int kToolBarHeight = 22;
const int kStatusBarHeight = 19;

// The face that draws the menu bar, as the platform realises it.
RealisedFace MenuFace() {
    NONCLIENTMETRICSW metrics{};
    // The call refuses a structure whose size is not filled in.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return Realise(metrics.lfMenuFont);
}

// Looks at direct children alone, in z-order, and returns the first match or null. Hidden windows
// are found as well. The text "*" matches whatever the window says; a real text is needed where
// several children share a class, as the Button windows and the two tab sheets do.
HWND ChildOfClass(HWND parent, const std::wstring& className, const std::wstring& text = L"*") {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == className && (text == L"*" || TextOf(child) == text)) return child;
    }
    return nullptr;
}

// How a focused window is named in the expected focus order.
std::wstring FocusName(HWND window) {
    if (!window) return L"(none)";
    HWND parent = GetParent(window);
    // The focus inside a combo box may lie on its edit child, so a child of a ComboBox is reported
    // under the combo box's name.
    if (parent && ClassOf(parent) == L"ComboBox") return L"ComboBox";
    std::wstring name = ClassOf(window);
    // Push buttons, check boxes and radio buttons share the class Button, so the caption is added
    // to tell them apart, as in "Button/CheckBox1".
    if (name == L"Button") name += L"/" + TextOf(window);
    return name;
}

class Frame : public RunningProgram {
protected:
    // Holds the modifiers down in the order given, presses the key, then releases them in reverse:
    // for {VK_CONTROL, VK_SHIFT}, Shift comes up before Ctrl. The iterator is stepped back before
    // it is read, so an empty list releases nothing.
    void Press(WORD vk, std::initializer_list<WORD> modifiers = {}) {
        for (WORD m : modifiers) KeyDown(m);
        PressKey(vk);
        for (auto it = modifiers.end(); it != modifiers.begin();) KeyUp(*--it);
        Settle(program_.Handle());
    }
    std::wstring Focused() { return FocusName(FocusedWindow(window_)); }
    // The focus as soon as it is the expected one, or what it is after two seconds:
    // input is handled asynchronously, and a loaded machine may take its time.
    std::wstring FocusedAfter(const std::wstring& expected) {
        // The outcome of the wait is ignored on purpose: the focus is read again, so a failed
        // expectation prints the window that really has it.
        WaitUntil([&] { return Focused() == expected; });
        return Focused();
    }
    // The client area resized to exactly this size: the outer size is the client's plus
    // what the window has around it now, read again where the menu bar changed its
    // height with the width (it wraps when narrow).
    void ResizeClient(int width, int height) {
        // Width and height count the space of any scroll bars, as if none were shown, while
        // GetClientRect leaves the bars out. So a visible bar is subtracted from the surroundings
        // here and added back in the check below. Say the outer width is 618 and the client's 593
        // beside a 17 px bar: 618 - 593 - 17 = 8 is around it, and a request for 500 sets an outer
        // width of 508.
        RECT client{};
        // The first resize may make the menu bar wrap or unwrap, which spoils the height just
        // computed. The second attempt measures again with the menu bar at its new height.
        for (int attempt = 0; attempt < 2; ++attempt) {
            RECT outer{};
            GetWindowRect(window_, &outer);
            GetClientRect(window_, &client);
            const int aroundWidth = outer.right - outer.left - client.right - (FormStyle() & WS_VSCROLL ? VBar() : 0);
            const int aroundHeight = outer.bottom - outer.top - client.bottom - (FormStyle() & WS_HSCROLL ? HBar() : 0);
            SetWindowPos(window_, nullptr, 0, 0, width + aroundWidth, height + aroundHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Settle(program_.Handle());
            GetClientRect(window_, &client);
            if (client.right + (FormStyle() & WS_VSCROLL ? VBar() : 0) == width &&
                client.bottom + (FormStyle() & WS_HSCROLL ? HBar() : 0) == height)
                return;
        }
        // Not fatal: the calling test goes on, and its later expectations may then fail for the
        // same reason.
        ADD_FAILURE() << "the client area cannot be made " << width << "x" << height << " (it is " << client.right
                      << "x" << client.bottom << " within the scroll bars)";
    }
    void RestoreStoredSize() {
        SetWindowPos(window_, nullptr, 0, 0, kStoredWidth, kStoredHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle(program_.Handle());
    }
    static int VBar() { return GetSystemMetrics(SM_CXVSCROLL); }
    static int HBar() { return GetSystemMetrics(SM_CYHSCROLL); }
    LONG_PTR FormStyle() const { return GetWindowLongPtrW(window_, GWL_STYLE); }
    void Scroll(UINT message, WORD code) {
        // The position half of the parameter stays 0 because the line, page and end codes do not
        // use it. The zero lParam marks the message as coming from the window's own bar and not
        // from a scroll bar control.
        SendMessageW(window_, message, MAKEWPARAM(code, 0), 0);
        Settle(program_.Handle());
    }
    // Also false when there is no status bar at all, so a test that expects no grip does not by
    // itself prove that the bar exists.
    bool StatusBarHasGrip() const {
        HWND bar = ChildOfClass(window_, L"msctls_statusbar32");
        return bar && (GetWindowLongPtrW(bar, GWL_STYLE) & SBARS_SIZEGRIP);
    }
};

TEST_F(Frame, WindowAndClientArea) {
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    // The rectangle is the stored place plus the stored size: 212 + 618 = 830 and 114 + 491 = 605.
    EXPECT_EQ((RECT{212, 114, 830, 605}).left, outer.left);
    EXPECT_EQ(114, outer.top);
    EXPECT_EQ(kStoredWidth, outer.right - outer.left);
    EXPECT_EQ(kStoredHeight, outer.bottom - outer.top);
    EXPECT_EQ(L"Form1", TextOf(window_));
    EXPECT_EQ(L"TForm1", ClassOf(window_));
    LONG_PTR style = FormStyle();
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    // At the stored size the client area still holds the whole content extent, so neither bar may
    // show.
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL));
    // The client area is what the platform's frame, caption and menu bar leave (their
    // heights follow its faces), and the aligned bars follow it.
    const FrameParts parts = FramePartsOf(window_);
    // Fatal, because the height and origin expected below are computed from the menu bar's height.
    ASSERT_GT(parts.menuBar, 0) << "the menu bar's height cannot be read (GetMenuBarInfo)";
    EXPECT_EQ(parts.ClientWidth(kStoredWidth), client.right) << parts.Describe();
    EXPECT_EQ(parts.ClientHeight(kStoredHeight), client.bottom) << parts.Describe();
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    EXPECT_EQ(outer.left + parts.frameWidth, origin.x) << parts.Describe();
    EXPECT_EQ(outer.top + parts.frameHeight + parts.caption + parts.menuBar, origin.y) << parts.Describe();
    std::cout << "frame parts: " << parts.Describe() << "; client area " << client.right << "x" << client.bottom
              << "\n";
    HWND status = ChildOfClass(window_, L"msctls_statusbar32");
    ASSERT_NE(nullptr, status);
    EXPECT_EQ(client.bottom - kStatusBarHeight, RectInParent(status).top);
    const std::wstring screenshot = Screenshot(L"frame");
    ASSERT_FALSE(screenshot.empty()) << "no screenshot of the window (the reason is printed above)";
    WIN32_FILE_ATTRIBUTE_DATA file{};
    ASSERT_TRUE(GetFileAttributesExW(screenshot.c_str(), GetFileExInfoStandard, &file)) << "error " << GetLastError();
    // The picture covers the whole primary screen at 4 bytes a pixel, not just the window. A 1024
    // x 768 screen gives 3145728 bytes, and the two headers add 14 + 40, making 3145782.
    const DWORD pixelBytes = 4u * GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + pixelBytes, file.nFileSizeLow);
}

// The menu bar is drawn in the face the prefix pins for the platform's own text
// (TAMARIN_EXPECT_UI_FACE names it where a variant pins another), so that no face of
// the host's decides its height; the client area above follows that height.
TEST_F(Frame, TheMenuBarIsDrawnInThePinnedFace) {
    wchar_t expected[LF_FACESIZE] = {};
    const DWORD length = GetEnvironmentVariableW(L"TAMARIN_EXPECT_UI_FACE", expected, LF_FACESIZE);
    LOGFONTW wanted{};
    wanted.lfHeight = -12;
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The call returns 0 when the variable is not set and the size it needs when the buffer is too
    // small. Just a length in between means that the name was copied whole.
    if (length > 0 && length < LF_FACESIZE) {
        lstrcpynW(wanted.lfFaceName, expected, LF_FACESIZE);
    } else {
        // The face the prefix maps the menu font's face name onto.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
        const std::wstring pinned = SubstituteOf(metrics.lfMenuFont.lfFaceName);
        ASSERT_FALSE(pinned.empty()) << "the prefix maps the menu font's face \"" << Utf8(metrics.lfMenuFont.lfFaceName)
                                     << "\" onto none";
        lstrcpynW(wanted.lfFaceName, pinned.c_str(), LF_FACESIZE);
    }
    const RealisedFace menu = MenuFace(), pinned = Realise(wanted);
    ASSERT_FALSE(menu.family.empty()) << "the menu font has no outline metrics";
    ASSERT_TRUE(Installed(wanted.lfFaceName)) << "the menu's face " << Utf8(wanted.lfFaceName)
                                   << " is not installed: the platform took another in its place";
    EXPECT_EQ(Utf8(pinned.family), Utf8(menu.family)) << "asked for the menu's face " << Utf8(wanted.lfFaceName);
    const FrameParts parts = FramePartsOf(window_);
    // Ties the measured bar to the face: a bar no taller than its text would mean that one of the
    // two was read wrongly.
    EXPECT_GT(parts.menuBar, menu.height) << "the menu bar holds its text, " << menu.height << " px high";
    std::cout << "menu face: " << Utf8(menu.family) << ", text " << menu.height << " px; " << parts.Describe() << "\n";
}

TEST_F(Frame, ControlsSitAtTheirStoredRectangles) {
    RECT client{};
    GetClientRect(window_, &client);
    struct Placement {
        const wchar_t* className;
        const wchar_t* text;
        RECT rect;  // left, top, right, bottom in the client area
    };
    // The tool bar and status bar are aligned, so their rows follow the client area's actual size.
    // The other rows are fixed and hold just while the form is unscrolled. GroupBox1 and BitBtn1
    // are named because both have the class Button.
    const Placement table[] = {
        {L"TPanel", L"*", {8, 32, 289, 73}},
        {L"Edit", L"*", {8, 80, 153, 121}},
        {L"Button", L"GroupBox1", {160, 80, 289, 137}},
        {L"ListBox", L"*", {296, 24, 417, 73}},
        {L"ComboBox", L"*", {8, 128, 153, 148}},
        {L"ScrollBar", L"*", {8, 160, 129, 177}},
        {L"Button", L"BitBtn1", {8, 184, 83, 209}},
        {L"TStringGrid", L"*", {8, 216, 129, 305}},
        {L"ToolbarWindow32", L"*", {0, 0, client.right, kToolBarHeight}},
        {L"msctls_statusbar32", L"*", {0, client.bottom - kStatusBarHeight, client.right, client.bottom}},
        {L"SysTabControl32", L"*", {200, 160, 353, 225}},
        {L"RICHEDIT", L"*", {296, 88, 417, 137}},
        {L"msctls_trackbar32", L"*", {432, 88, 582, 133}},
        {L"msctls_progress32", L"*", {144, 264, 294, 281}},
        {L"msctls_updown32", L"*", {512, 24, 529, 49}},
        {L"SysDateTimePick32", L"*", {144, 232, 330, 252}},
        {L"SysMonthCal32", L"*", {392, 144, 583, 298}},
        {L"SysTreeView32", L"*", {8, 312, 129, 409}},
        {L"SysListView32", L"*", {136, 296, 377, 377}},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(testing::Message() << "class " << std::string(p.className, p.className + wcslen(p.className)));
        HWND control = ChildOfClass(window_, p.className, p.text);
        // Fatal, since the rectangle of a missing window means nothing, so the first control not
        // found also ends the check of the rows after it.
        ASSERT_NE(nullptr, control);
        RECT r = RectInParent(control);
        EXPECT_EQ(p.rect.left, r.left);
        EXPECT_EQ(p.rect.top, r.top);
        EXPECT_EQ(p.rect.right, r.right);
        EXPECT_EQ(p.rect.bottom, r.bottom);
        EXPECT_TRUE(IsWindowVisible(control));
    }
}

TEST_F(Frame, ToolBarHasThreeTextButtonsAndASeparatorOnOneRow) {
    HWND bar = ChildOfClass(window_, L"ToolbarWindow32");
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(4, SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    // These tool bar messages write through a pointer that is valid in the program's process, not
    // in this one. The buffer therefore lives there, and each answer is copied over with Read
    // before the next message overwrites it.
    RemoteBuffer remote(program_.Handle(), 512);
    const wchar_t* texts[] = {L"ToolButton1", L"ToolButton2", nullptr, L"ToolButton4"};
    // Each left edge is the sum of the widths before it: 69, 69 + 69 = 138, and 138 + 8 = 146
    // after the separator.
    const int lefts[] = {0, 69, 138, 146}, widths[] = {69, 69, 8, 69};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(remote.Address())));
        // Read with this process's layout of TBBUTTON, which contains pointer-sized fields, so the
        // test and the program must have the same pointer size.
        TBBUTTON button{};
        remote.Read(&button, sizeof button);
        // A null text in the table marks the separator, which has neither a caption nor a height
        // to check below.
        EXPECT_EQ(texts[i] == nullptr, (button.fsStyle & BTNS_SEP) != 0);
        ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(remote.Address())));
        RECT rect{};
        remote.Read(&rect, sizeof rect);
        EXPECT_EQ(lefts[i], rect.left);
        EXPECT_EQ(widths[i], rect.right - rect.left);
        if (texts[i]) {
            EXPECT_EQ(20, rect.bottom - rect.top);
            wchar_t text[64] = {};
            // The caption is asked for by command identifier, not by index, so it depends on the
            // button read above.
            LRESULT n = SendMessageW(bar, TB_GETBUTTONTEXTW, button.idCommand, reinterpret_cast<LPARAM>(remote.Address()));
            ASSERT_GT(n, 0);
            // The answer counts characters without the terminator, so one more is copied: the 11
            // characters of "ToolButton1" take 12 x 2 = 24 bytes.
            remote.Read(text, (n + 1) * sizeof(wchar_t));
            EXPECT_EQ(std::wstring(texts[i]), text);
        }
    }
    EXPECT_EQ(1, SendMessageW(bar, TB_GETROWS, 0, 0));
    EXPECT_EQ(kToolBarHeight, RectInParent(bar).bottom - RectInParent(bar).top);
}

TEST_F(Frame, ScrollBarsAppearExactlyBelowTheContentExtent) {
    struct Case {
        int width, height;
        bool horizontal, vertical;
    };
    // Sizes include the bars, as ResizeClient takes them. A width of 583 fits and 582 does not;
    // likewise 428 and 427 for the height. In the last two rows the vertical bar takes its own
    // width first: with a 17 px bar, 600 leaves 583, which fits, and 599 leaves 582, which brings
    // the horizontal bar too.
    const Case cases[] = {
        {kExtentWidth, 500, false, false}, {kExtentWidth - 1, 500, true, false},
        {700, kExtentHeight, false, false}, {700, kExtentHeight - 1, false, true},
        {kExtentWidth + VBar(), 300, false, true},  // beside the vertical bar the extent still fits
        {kExtentWidth + VBar() - 1, 300, true, true},   // ...but not any more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ResizeClient(c.width, c.height);
        EXPECT_EQ(c.horizontal, (FormStyle() & WS_HSCROLL) != 0);
        EXPECT_EQ(c.vertical, (FormStyle() & WS_VSCROLL) != 0);
    }
}

TEST_F(Frame, AlignedBarsScrollWithTheContent) {
    ResizeClient(500, kExtentHeight + HBar());  // above the horizontal bar, exactly the extent's height
    // Fatal, because the distances below hold for a form that scrolls sideways and has no vertical
    // bar taking up width.
    ASSERT_TRUE(FormStyle() & WS_HSCROLL);
    ASSERT_FALSE(FormStyle() & WS_VSCROLL);
    HWND toolbar = ChildOfClass(window_, L"ToolbarWindow32");
    EXPECT_EQ(kExtentWidth, RectInParent(toolbar).right - RectInParent(toolbar).left)
        << "never narrower than the extent";
    // The vertical names SB_LINEDOWN, SB_PAGEDOWN and SB_TOP have the same values as the
    // horizontal SB_LINERIGHT, SB_PAGERIGHT and SB_LEFT.
    Scroll(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(-8, RectInParent(toolbar).left) << "an arrow scrolls 8 px";
    // The calendar is stored at 392, so it should now be at 384: the aligned tool bar and an
    // ordinary control move by the same 8 px.
    EXPECT_EQ(-8, RectInParent(ChildOfClass(window_, L"SysMonthCal32")).left - 392 + 0);
    Scroll(WM_HSCROLL, SB_PAGEDOWN);
    // The farthest position is 583 - 500 = 83. Already at 8, the page can move the content by no
    // more than the remaining 75.
    EXPECT_EQ(-(kExtentWidth - 500), RectInParent(toolbar).left) << "a page scrolls to the end at most";
    Scroll(WM_HSCROLL, SB_TOP);
    EXPECT_EQ(0, RectInParent(toolbar).left);
}

TEST_F(Frame, StatusBarGripOnlyWhileItsCornerIsTheClientCorner) {
    EXPECT_TRUE(StatusBarHasGrip());
    RECT client{};
    GetClientRect(window_, &client);
    // Just the height shrinks. 300 is below the extent of 428, so the vertical bar appears and the
    // status bar starts out of view.
    ResizeClient(client.right, 300);
    ASSERT_TRUE(FormStyle() & WS_VSCROLL);
    EXPECT_FALSE(StatusBarHasGrip()) << "scrolled to the top, the bar's corner lies below the client area";
    Scroll(WM_VSCROLL, SB_BOTTOM);
    EXPECT_TRUE(StatusBarHasGrip());
    Scroll(WM_VSCROLL, SB_TOP);
    EXPECT_FALSE(StatusBarHasGrip());
    RestoreStoredSize();
    EXPECT_TRUE(StatusBarHasGrip());
    HWND status = ChildOfClass(window_, L"msctls_statusbar32");
    // The grip has been removed and added again by now; the bar's height must have come through
    // unchanged.
    EXPECT_EQ(kStatusBarHeight, RectInParent(status).bottom - RectInParent(status).top);
}

TEST_F(Frame, FocusStartsOnButton1AndTabCyclesInFocusOrder) {
    EXPECT_EQ(L"Button/Button1", FocusedAfter(L"Button/Button1"));
    // Starts with the stop after Button1 and ends on Button1 itself, so the last Tab proves the
    // wrap. The two tests below count their Tabs along this order: BitBtn1 is the seventh stop and
    // the page control the ninth.
    const wchar_t* cycle[] = {
        L"Button/CheckBox1", L"Edit", L"Button/RadioButton1", L"ListBox", L"ComboBox", L"ScrollBar",
        L"Button/BitBtn1", L"TStringGrid", L"SysTabControl32", L"RICHEDIT", L"msctls_trackbar32",
        L"SysDateTimePick32", L"SysTreeView32", L"SysListView32", L"Button/Button1",
    };
    for (const wchar_t* expected : cycle) {
        Press(VK_TAB);
        // Waiting for the focus here also keeps the next Tab from being sent before this one has
        // taken effect.
        EXPECT_EQ(std::wstring(expected), FocusedAfter(expected));
    }
    // The focus is on Button1 again, so going back must reach the last stop of the cycle.
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(L"SysListView32", FocusedAfter(L"SysListView32")) << "Shift+Tab goes back, wrapping around";
}

TEST_F(Frame, ArrowKeysMoveAmongSiblingsOnButtons) {
    struct Step {
        WORD key;
        const wchar_t* focused;
    };
    // Button1 and CheckBox1 form a ring of two: the second Right wraps to Button1, and the Left
    // after it wraps the other way to CheckBox1.
    const Step steps[] = {
        {VK_RIGHT, L"Button/CheckBox1"}, {VK_RIGHT, L"Button/Button1"}, {VK_LEFT, L"Button/CheckBox1"},
    };
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(std::wstring(s.focused), FocusedAfter(s.focused));
    }
    Press(VK_LEFT);  // back on Button1
    for (int i = 0; i < 7; ++i) Press(VK_TAB);
    // Fatal, because the arrows below are meant for BitBtn1; from another control they would show
    // nothing about buttons.
    ASSERT_EQ(L"Button/BitBtn1", FocusedAfter(L"Button/BitBtn1"));
    Press(VK_DOWN);
    EXPECT_EQ(L"TStringGrid", FocusedAfter(L"TStringGrid"));
    Press(VK_TAB, {VK_SHIFT});
    ASSERT_EQ(L"Button/BitBtn1", FocusedAfter(L"Button/BitBtn1"));
    // Up takes the neighbour on the other side: ScrollBar comes just before BitBtn1 in the Tab
    // order and the grid just after it.
    Press(VK_UP);
    EXPECT_EQ(L"ScrollBar", FocusedAfter(L"ScrollBar"));
}

TEST_F(Frame, CtrlTabSwitchesPagesInThePageControl) {
    for (int i = 0; i < 9; ++i) Press(VK_TAB);
    ASSERT_EQ(L"SysTabControl32", FocusedAfter(L"SysTabControl32"));
    HWND tabs = ChildOfClass(window_, L"SysTabControl32");
    // The sheets are children of the page control, not of the form. One of them is hidden at a
    // time, but the search does not depend on visibility, so both are found before a page is
    // switched.
    HWND sheet1 = ChildOfClass(tabs, L"TTabSheet", L"TabSheet1");
    HWND sheet2 = ChildOfClass(tabs, L"TTabSheet", L"TabSheet2");
    ASSERT_TRUE(sheet1 && sheet2);
    // Waits until the selected tab and the visible sheet agree, with the other sheet hidden.
    // Checking the selection alone would miss a tab that changes without its page. Pages count
    // from 0, so page 1 is TabSheet2.
    auto shows = [&](int page) {
        return WaitUntil([&] {
            return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == page && IsWindowVisible(page ? sheet2 : sheet1) &&
                   !IsWindowVisible(page ? sheet1 : sheet2);
        });
    };
    EXPECT_TRUE(shows(0));
    Press(VK_TAB, {VK_CONTROL});
    EXPECT_TRUE(shows(1)) << "Ctrl+Tab shows TabSheet2";
    Press(VK_TAB, {VK_CONTROL});
    EXPECT_TRUE(shows(0)) << "a second Ctrl+Tab shows TabSheet1 again";
    // Started from page 0, where there is no page before it, so going backwards has to end on the
    // last one, page 1.
    Press(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(shows(1)) << "Ctrl+Shift+Tab wraps backwards";
}

}  // namespace
