// The list box's pixels after short runs of real input that once left its focus
// rectangle drawn where a full repaint of it draws none (or the other way round):
// each action is given as a user would, the program settled, and the list box on the
// screen compared with the same list box repainted from scratch. Each case runs on
// Tamarin1 and on the hand-written raw program (bench/raw_form.cpp), which builds
// the same window with the platform's API alone: where the raw program holds, a
// difference in Tamarin1 is ours; where the raw program differs it is the
// platform's, and such a case shows that the comparison sees the fault at all. A
// difference of Tamarin1's is taken for the platform's only where the raw program,
// brought to the same state its own way, differs in the same pixels.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/win/harness/harness.h"
#include "winread/capture.h"

using namespace harness;

namespace {

// Where the form places the window on the screen; the actions were recorded there
// in screen coordinates, and are given relative to the window wherever it stands.
constexpr POINT kRecordedOrigin{212, 114};

// Differs: the platform's fault. For Tamarin1 that means the raw program, given
// kRawShowsTheFault, differs from its repaint in exactly as many pixels within the
// same rectangle.
enum class Expect { Holds, Differs };

// An action as recorded (click X Y | drag X1 Y1 X2 Y2 | key BackSpace | key CHARACTER)
// and the list box's selection after it in each program (LB_ERR: none).
struct Action {
    const char* action;
    int tamarinSelects;
    int rawSelects;
};

struct Case {
    const char* name;
    std::vector<Action> actions;
    Expect tamarin;  // after the last action; every action before it holds in both
    Expect raw;
};

// The list box holds one item, ListBox; a click below it focuses the list and selects
// nothing, and the item then holds the list's focus rectangle. Selecting that item
// then (LB_SETCURSEL, or the list box's own type-ahead) paints it anew without its
// focus rectangle, which a full repaint draws: the platform's fault, shown by the raw
// program with its own type-ahead.
const std::vector<Action> kRawShowsTheFault{{"click 548 196", LB_ERR, LB_ERR}, {"key l", 0, 0}};

const Case kCases[] = {
    // Input storms cut down to two actions: Backspace with no search text selects the
    // first item, the one with the focus rectangle; the raw program's own type-ahead
    // does nothing on Backspace, so it holds.
    {"DragFromBelowTheItemOutThenBackspace", {{"drag 548 196 338 462", LB_ERR, LB_ERR}, {"key BackSpace", 0, LB_ERR}},
     Expect::Differs, Expect::Holds},
    {"ClickBelowTheItemThenBackspace", {{"click 571 223", LB_ERR, LB_ERR}, {"key BackSpace", 0, LB_ERR}},
     Expect::Differs, Expect::Holds},
    // Typing the item's first letter selects it in both.
    {"ClickBelowTheItemThenTypeItsLetter", kRawShowsTheFault, Expect::Differs, Expect::Differs},
    // The item already selected and selected again by the search: no fault in either.
    {"ClickTheItemThenBackspace", {{"click 548 190", 0, 0}, {"key BackSpace", 0, 0}}, Expect::Holds, Expect::Holds},
};

std::string Place(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// The screen may still catch up with what the program painted: looked at until two
// looks agree.
winread::Picture SteadyCapture(HANDLE process, const RECT& screen) {
    winread::Picture picture = winread::CaptureScreen(screen);
    for (int look = 0; look < 20; ++look) {
        Settle(process);
        winread::Picture again = winread::CaptureScreen(screen);
        if (again.pixels == picture.pixels) return again;
        picture = std::move(again);
    }
    throw std::runtime_error("the screen under " + Place(screen) + " changed in each of 20 looks");
}

void KeepPictures(const std::string& stem, const winread::Picture& onScreen, const winread::Picture& repainted) {
    const char* artifacts = std::getenv("TAMARIN_ARTIFACTS");
    const std::string folder = artifacts ? artifacts : ".";
    for (const auto& [picture, suffix] : {std::pair{&onScreen, "_on_screen.bmp"}, std::pair{&repainted, "_repainted.bmp"}}) {
        const std::string path = folder + "/" + stem + suffix;
        if (!WriteBitmapFile(std::wstring(path.begin(), path.end()), picture->width, picture->height, picture->pixels))
            std::fprintf(stderr, "listbox_repaint: %s could not be written\n", path.c_str());
    }
}

// The list box on the screen against the list box repainted from scratch, frame
// included; the pictures of a difference are kept under the stem.
winread::PixelDifference CompareWithFullRepaint(HANDLE process, HWND list, const std::string& stem) {
    const RECT screen = winread::ScreenRect(list);
    const winread::Picture onScreen = SteadyCapture(process, screen);
    if (!RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW))
        throw std::runtime_error("RedrawWindow of the list box failed (error " + std::to_string(GetLastError()) + ")");
    Settle(process);
    const winread::Picture repainted = SteadyCapture(process, screen);
    const winread::PixelDifference difference = winread::Compare(onScreen, repainted);
    if (difference.pixels != 0) KeepPictures(stem, onScreen, repainted);
    return difference;
}

POINT Moved(POINT recorded, POINT origin) {
    return POINT{recorded.x - kRecordedOrigin.x + origin.x, recorded.y - kRecordedOrigin.y + origin.y};
}

// One recorded action as input events, its points moved to where the window stands.
std::vector<INPUT> EventsOf(const std::string& action, POINT origin) {
    std::istringstream in(action);
    std::string verb;
    in >> verb;
    std::vector<INPUT> events;
    if (verb == "click") {
        POINT at{};
        if (in >> at.x >> at.y) {
            winread::AddClick(events, Moved(at, origin));
            return events;
        }
    } else if (verb == "drag") {
        POINT from{}, to{};
        if (in >> from.x >> from.y >> to.x >> to.y) {
            from = Moved(from, origin);
            to = Moved(to, origin);
            events.push_back(winread::MoveEvent(from));
            events.push_back(winread::MouseEvent(MOUSEEVENTF_LEFTDOWN));
            events.push_back(winread::MoveEvent(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}));
            events.push_back(winread::MoveEvent(to));
            events.push_back(winread::MouseEvent(MOUSEEVENTF_LEFTUP));
            return events;
        }
    } else if (verb == "key") {
        std::string key;
        if (in >> key) {
            if (key == "BackSpace") winread::AddKey(events, VK_BACK);
            else if (key.size() == 1) winread::AddText(events, std::wstring(1, static_cast<wchar_t>(key[0])));
            if (!events.empty()) return events;
        }
    }
    throw std::runtime_error("the action \"" + action + "\" is not one of: click X Y, drag X1 Y1 X2 Y2, key BackSpace, key C");
}

// Replays the actions on the program, comparing the list box with its repaint after
// each; returns the difference after the last (pixels -1 when a step failed, saying
// why).
winread::PixelDifference Replay(const std::vector<Action>& actions, bool tamarin, const std::wstring& exe,
                                const std::string& tag) {
    winread::PixelDifference failed;
    failed.pixels = -1;
    Process program(exe);
    const HWND form = program.WaitForMainWindow();
    if (!form) {
        ADD_FAILURE() << tag << ": no main window";
        return failed;
    }
    BringToFront(form);
    Settle(program.Handle());
    const HWND list = FindDescendant(form, L"ListBox", L"*");
    if (!list) {
        ADD_FAILURE() << tag << ": no list box";
        return failed;
    }
    const RECT frame = winread::ScreenRect(form);
    const POINT origin{frame.left, frame.top};
    winread::PixelDifference last = failed;
    std::string done;
    for (size_t step = 0; step < actions.size(); ++step) {
        const Action& action = actions[step];
        done += std::string(done.empty() ? "" : ", ") + action.action;
        BringToFront(form);
        winread::Send(EventsOf(action.action, origin));
        Settle(program.Handle());
        // The first action puts the focus on the list box, so every key goes to it.
        if (FocusedWindow(form) != list) {
            ADD_FAILURE() << tag << ": after " << done << " the list box does not have the focus; the focus is on "
                          << winread::AsciiOf(ClassOf(FocusedWindow(form)));
            return failed;
        }
        // What the action selects: the program took it (and Backspace, in Tamarin1,
        // selects the first item).
        const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
        const int expected = tamarin ? action.tamarinSelects : action.rawSelects;
        if (selected != expected) {
            ADD_FAILURE() << tag << ": after " << done << " the list box's selection is " << selected << ", not "
                          << expected;
            return failed;
        }
        const winread::PixelDifference difference =
            CompareWithFullRepaint(program.Handle(), list, tag + "_step" + std::to_string(step + 1));
        const int pixels = difference.pixels;
        last = difference;
        std::printf("%s: after %s, %d pixels of the list box differ from its repaint%s%s\n", tag.c_str(), done.c_str(),
                    pixels, pixels ? ", within " : "", pixels ? Place(difference.bounds).c_str() : "");
        // Only the last step is where a case may differ: each action alone holds.
        if (pixels != 0 && step + 1 < actions.size()) {
            ADD_FAILURE() << tag << ": after " << done << ", " << pixels << " pixels of the list box (at "
                          << Place(winread::ScreenRect(list)) << " on the screen) differ from its repaint, within "
                          << Place(difference.bounds);
            return failed;
        }
    }
    return last;
}

class ListBoxRepaint : public testing::TestWithParam<Case> {};

TEST_P(ListBoxRepaint, OnTheScreenAsAFullRepaintDrawsIt) {
    const Case& c = GetParam();
    const std::wstring tamarinExe = BuildPath(L"Tamarin1.exe"), rawExe = BuildPath(L"bench/raw_form.exe");
    const std::string last = c.actions.back().action;

    const std::string rawTag = std::string(c.name) + "_raw";
    const winread::PixelDifference raw = Replay(c.actions, false, rawExe, rawTag);
    if (raw.pixels >= 0 && c.raw == Expect::Holds) {
        EXPECT_EQ(0, raw.pixels) << "the raw program: after " << last << ", " << raw.pixels
                                 << " pixels of the list box differ from its repaint (pictures: " << rawTag
                                 << "_step*.bmp in the artifacts folder)";
    }
    if (raw.pixels >= 0 && c.raw == Expect::Differs) {
        EXPECT_NE(0, raw.pixels) << "the raw program no longer shows the platform's fault that this case shows: its "
                                 << "list box is drawn as its repaint draws it after " << last;
    }

    const std::string tag = std::string(c.name) + "_tamarin";
    const winread::PixelDifference tamarin = Replay(c.actions, true, tamarinExe, tag);
    if (tamarin.pixels < 0) return;  // failed, saying why
    if (c.tamarin == Expect::Holds) {
        EXPECT_EQ(0, tamarin.pixels) << "Tamarin1: after " << last << ", " << tamarin.pixels
                                     << " pixels of the list box differ from its repaint (pictures: " << tag
                                     << "_step*.bmp in the artifacts folder)";
        return;
    }
    // Tamarin1 differs: the platform's only if the raw program, brought to the same
    // state its own way, differs in the same pixels.
    const winread::PixelDifference platform =
        c.raw == Expect::Differs ? raw : Replay(kRawShowsTheFault, false, rawExe, std::string(c.name) + "_raw_fault");
    if (platform.pixels < 0) return;
    EXPECT_NE(0, tamarin.pixels) << "Tamarin1 no longer shows the platform's fault after " << last
                                 << ": update this case (the raw program still differs in " << platform.pixels
                                 << " pixels)";
    EXPECT_TRUE(tamarin.pixels == platform.pixels && EqualRect(&tamarin.bounds, &platform.bounds))
        << "Tamarin1: after " << last << ", " << tamarin.pixels << " pixels within " << Place(tamarin.bounds)
        << " differ from the repaint, where the raw program shows the platform's fault in " << platform.pixels
        << " pixels within " << Place(platform.bounds) << ": a difference that is not the platform's (pictures: " << tag
        << "_step*.bmp in the artifacts folder)";
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Recorded, ListBoxRepaint, testing::ValuesIn(kCases), CaseName);

}  // namespace
