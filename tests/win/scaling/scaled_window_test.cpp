// The window on a screen of another resolution, read from outside: the controls
// scaled by the "0" height of the form's font over 12, the tool bar not, the status
// bar at the bottom of the content, the outer size kept, the scroll bars that the
// larger content needs; then the inspector on it, with no difference.
// Run by tests/win/harness/in_variant.sh in a prefix variant of TAMARIN_EXPECT_PPI
// pixels per inch.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/win/harness/harness.h"
#include "winread/held.h"

namespace {

// "0" in the window font at each resolution, with the face the test prefix maps
// the form's font to (measured: -15 gives 15, -18 gives 18).
struct Resolution {
    int pixelsPerInch;
    int zeroHeight;
};
const Resolution kResolutions[] = {{120, 15}, {144, 18}};

const Resolution& Current() {
    const char* wanted = std::getenv("TAMARIN_EXPECT_PPI");
    if (!wanted)
        throw std::runtime_error(
            "TAMARIN_EXPECT_PPI is not set: run this test through tests/win/harness/in_variant.sh");
    for (const Resolution& r : kResolutions)
        if (r.pixelsPerInch == std::atoi(wanted)) return r;
    throw std::runtime_error(std::string("no expectation for ") + wanted + " pixels per inch");
}

int Scaled(int stored) { return MulDiv(stored, Current().zeroHeight, 12); }

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

std::string ScaledText(int left, int top, int width, int height) {
    return Text(RECT{Scaled(left), Scaled(top), Scaled(left) + Scaled(width), Scaled(top) + Scaled(height)});
}

class ScaledWindow : public harness::RunningProgram {};

TEST_F(ScaledWindow, TheScreenHasTheResolutionAsked) {
    const int ppi = GetDeviceCaps(winread::ClientDc(nullptr).Get(), LOGPIXELSY);
    EXPECT_EQ(Current().pixelsPerInch, ppi);
}

TEST_F(ScaledWindow, ControlsScaleAndTheFrameKeepsItsSize) {
    RECT outer{};
    GetWindowRect(window_, &outer);
    EXPECT_EQ("212,114 618x491", Text(outer));

    struct Case {
        const wchar_t* className;
        const wchar_t* text;
        int left, top, width, height;  // as stored
    };
    const Case cases[] = {
        {L"Edit", L"Memo1", 8, 80, 145, 41},
        {L"ListBox", L"*", 296, 24, 121, 49},
        {L"Button", L"Button1", 48, 8, 75, 25},  // inside Panel1: scaled there
        {L"Button", L"GroupBox1", 160, 80, 129, 57},
        {L"SysTabControl32", L"*", 200, 160, 153, 65},
        {L"TStringGrid", L"*", 8, 216, 121, 89},
        {L"SysTreeView32", L"*", 8, 312, 121, 97},
        {L"SysListView32", L"*", 136, 296, 241, 81},
        {L"msctls_trackbar32", L"*", 432, 88, 150, 45},
    };
    for (const Case& c : cases) {
        HWND control = harness::FindDescendant(window_, c.className, c.text);
        ASSERT_NE(nullptr, control) << winread::AsciiOf(c.className);
        EXPECT_EQ(ScaledText(c.left, c.top, c.width, c.height), Text(harness::RectInParent(control)))
            << winread::AsciiOf(c.className) << " " << winread::AsciiOf(c.text);
    }
}

TEST_F(ScaledWindow, BarsKeepTheirSizeAndTheStatusBarSitsBelowTheContent) {
    HWND toolBar = harness::FindDescendant(window_, TOOLBARCLASSNAMEW);
    HWND statusBar = harness::FindDescendant(window_, STATUSCLASSNAMEW);
    HWND tree = harness::FindDescendant(window_, WC_TREEVIEWW);
    ASSERT_TRUE(toolBar && statusBar && tree);

    const RECT bar = harness::RectInParent(toolBar);
    EXPECT_EQ(0, bar.top);
    EXPECT_EQ(22, bar.bottom - bar.top);
    const RECT button = winread::Exchange(program_.Handle(), toolBar, TB_GETITEMRECT, 0, RECT{});
    EXPECT_EQ("0,0 69x20", Text(button));

    // The content is taller than the client area, so the bar lies below the tree,
    // the lowest control, and its grip is gone with its corner.
    RECT client{};
    GetClientRect(window_, &client);
    const RECT status = harness::RectInParent(statusBar);
    const int contentBottom = harness::RectInParent(tree).bottom;
    ASSERT_GT(contentBottom + 19, client.bottom);
    EXPECT_EQ(contentBottom, status.top);
    EXPECT_EQ(19, status.bottom - status.top);
    EXPECT_EQ(0, GetWindowLongPtrW(statusBar, GWL_STYLE) & SBARS_SIZEGRIP);

    // Scaled, the content is wider (583) and taller (428) than the client area.
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL);
    EXPECT_TRUE(style & WS_VSCROLL);
}

// The lines of a report, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST_F(ScaledWindow, TheInspectorFindsNoDifference) {
    const harness::InspectorRun run = harness::RunInspector(L"");
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_GE(lines.size(), 3u) << run.output;
    std::printf("%s\n%s\n[...]\n%s\n", lines[0].c_str(), lines[1].c_str(), lines.back().c_str());
    char screen[200];
    std::snprintf(screen, sizeof screen, "screen: %d pixels per inch; \"0\" %d pixels high", Current().pixelsPerInch,
                  Current().zeroHeight);
    EXPECT_EQ(0u, lines[1].rfind(screen, 0)) << lines[1];
    EXPECT_EQ(0u, run.exitCode) << run.output;
}

}  // namespace
