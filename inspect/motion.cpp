#include "inspect/motion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cwchar>
#include <iterator>
#include <random>
#include <stdexcept>

#include "inspect/facts.h"
#include "winread/capture.h"
#include "winread/input.h"
#include "winread/json.h"
#include "winread/look.h"
#include "winread/png.h"
#include "winread/windows.h"

namespace inspect {

namespace {

// A hover comes after the hover time the control asked for (Wine: 400 ms by default),
// a leave on the next tick of that timer.
constexpr DWORD kPointerNoticeLimitMs = 3000;

// ---- pictures

using winread::Picture;

// The picture as a PNG file: its path, or why it could not be written.
std::string Saved(const Picture& picture, const std::wstring& path) {
    try {
        winread::SavePng(picture, path);
        return Utf8(path);
    } catch (const std::runtime_error& e) {
        return Utf8(path) + " (" + e.what() + ")";
    }
}

// The on-screen picture dimmed, with the differing pixels in red.
Picture DifferencePicture(const Picture& onScreen, const Picture& repainted) {
    // Both pictures must have the same size, as one index is used for the two pixel arrays.
    Picture difference = onScreen;
    for (size_t i = 0; i < difference.pixels.size(); ++i) {
        if (onScreen.pixels[i] != repainted.pixels[i]) {
            difference.pixels[i] = 0xFF0000;
        } else {
            const uint32_t p = onScreen.pixels[i];
            const uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
            // Squeezes the grey value into 160 to 255 so that the red stands out: black becomes
            // 160, a grey of 128 becomes 160 + 47 = 207, and white stays 255.
            const uint32_t light = 160 + grey * 95 / 255;
            difference.pixels[i] = light << 16 | light << 8 | light;
        }
    }
    return difference;
}

// ---- the window and its controls

using winread::ClientRectOnScreen;
using winread::ScreenRect;

// Rectangles that merely touch at an edge do not count as meeting, and an empty one meets nothing.
bool Intersects(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

// Gives 0 when there is no such window, as when no window is in the foreground or under a point,
// and that never equals the id of the running program.
DWORD ProcessOf(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

class Motion {
public:
    Motion(HANDLE process, HWND form, const PointerWatch& pointer, const ControlWindows& windows,
           const std::vector<ExpectedControl>& expected, const MotionOptions& options)
        : process_(process), processId_(GetProcessId(process)), form_(form), pointer_(pointer), windows_(windows),
          expected_(expected), options_(options), random_(options.seed) {}

    MotionRun Run(const std::function<void(const std::string&)>& print);

private:
    int Pick(int low, int high) { return low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1)); }
    // A window that closed under the wait is said as such.
    void Settle() const {
        try {
            winread::Settle(process_);
        } catch (const std::runtime_error&) {
            EnsureAlive(step_);
            throw;
        }
    }
    // A highlight on its way in or out is no fault: a look waits for the notices of the
    // pointer the platform still owes the program, and for what they paint.
    void WaitForPointerNotices() const {
        bool owed = false;
        try {
            owed = pointer_.WaitUntilNothingOwed(kPointerNoticeLimitMs);
        } catch (const std::runtime_error& e) {
            EnsureAlive(step_);
            throw std::runtime_error("at step " + std::to_string(step_) + ", " + e.what());
        }
        if (owed) Settle();
    }
    void EnsureAlive(int step) const {
        DWORD code = 0;
        if (!IsWindow(form_) || !IsWindowVisible(form_) || !GetExitCodeProcess(process_, &code) || code != STILL_ACTIVE)
            throw std::runtime_error("the window closed at step " + std::to_string(step) +
                                     (events_.empty() ? std::string() : " (after: " + Join(events_, "; ") + ")"));
    }
    // Input goes to the program's windows only: its window must be in front.
    void EnsureInFront(int step) const {
        if (ProcessOf(GetForegroundWindow()) == processId_) return;
        try {
            winread::BringToFront(form_);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("at step " + std::to_string(step) + ", no input was sent: " + e.what());
        }
        Settle();
    }
    // The screen under the frame; a window that closed meanwhile is said as such.
    Picture Capture(int step, const RECT& frame) const {
        try {
            return winread::CaptureScreen(frame);
        } catch (const std::runtime_error& e) {
            EnsureAlive(step);
            throw std::runtime_error("at step " + std::to_string(step) + ", " + e.what());
        }
    }
    // The screen may still catch up with what the program painted (the platform copies
    // a window's paint to the screen in its own time; under load a repaint's erase was
    // seen there before the control's paint): looked at until two looks agree. A
    // screen that never holds still in kSteadyLooks looks is said so, not compared.
    static constexpr int kSteadyLooks = 21;
    std::optional<Picture> SteadyCapture(int step, const RECT& frame) const {
        Picture picture = Capture(step, frame);
        for (int look = 1; look < kSteadyLooks; ++look) {
            Settle();
            Picture again = Capture(step, frame);
            if (again.pixels == picture.pixels) return again;
            picture = std::move(again);
        }
        return std::nullopt;
    }
    bool ProgramsPoint(POINT point) const { return ProcessOf(WindowFromPoint(point)) == processId_; }

    std::string Act();
    std::string ClickSomewhere(bool twice);
    std::string Drag();
    std::string Wheel();
    std::string Key();
    std::string Typing();
    std::string PageSwitch();
    std::string MenuWalk();
    std::string Resize();

    // A named control the form's client area shows, with a point on it.
    bool PickPointOnControl(std::string& name, POINT& point);
    void MouseTo(POINT point) const;
    void MouseButton(DWORD flags) const;

    void Check(int step, MotionRun& run, const std::function<void(const std::string&)>& print);
    void CheckPlaces(int step, MotionRun& run, const std::function<void(const std::string&)>& print);
    std::vector<std::string> ControlsUnder(const RECT& screen);
    void LeaveNothingOpen();

    HANDLE process_;
    DWORD processId_;
    HWND form_;
    const PointerWatch& pointer_;
    const ControlWindows& windows_;
    const std::vector<ExpectedControl>& expected_;
    const MotionOptions& options_;
    std::mt19937 random_;
    std::vector<std::string> events_;  // since the last check
    int step_ = 0;                     // the step under way
    winread::WindowLook look_;         // forgotten at the start of each look at the controls
};

void Motion::MouseTo(POINT point) const { winread::MoveCursor(point); }

void Motion::MouseButton(DWORD flags) const { winread::MouseButton(flags); }

bool Motion::PickPointOnControl(std::string& name, POINT& point) {
    std::vector<std::pair<std::string, RECT>> shown;
    look_.Forget();
    const RECT client = look_.ClientOnScreen(form_);
    for (const auto& [controlName, window] : windows_) {
        if (window == form_ || !look_.Shown(window)) continue;
        RECT visible{};
        RECT rect = look_.Screen(window);
        if (!IntersectRect(&visible, &rect, &client)) continue;
        // Inside a parent that cuts it (a page, the panel), only what the parent shows.
        if (HWND parent = look_.Parent(window); parent && parent != form_) {
            const RECT parentRect = look_.ClientOnScreen(parent);
            if (!IntersectRect(&visible, &visible, &parentRect)) continue;
        }
        shown.emplace_back(controlName, visible);
    }
    if (shown.empty()) return false;
    // The control is drawn from all of them and the point as a fraction of its
    // shown part, so that the same step aims alike whatever is shown.
    const int wanted = Pick(0, static_cast<int>(windows_.size()) - 1);
    const int across = Pick(0, 9999), down = Pick(0, 9999);
    const std::string& wantedName = std::next(windows_.begin(), wanted)->first;
    size_t index = shown.size();
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].first == wantedName) index = i;
    if (index == shown.size()) index = static_cast<size_t>(wanted) % shown.size();
    const auto& [chosen, rect] = shown[index];
    point = POINT{rect.left + static_cast<LONG>((rect.right - rect.left) * static_cast<long long>(across) / 10000),
                  rect.top + static_cast<LONG>((rect.bottom - rect.top) * static_cast<long long>(down) / 10000)};
    if (!ProgramsPoint(point)) return false;
    name = chosen;
    return true;
}

std::string Motion::ClickSomewhere(bool twice) {
    std::string name;
    POINT point{};
    if (!PickPointOnControl(name, point)) return "click: no control of the program under the point";
    MouseTo(point);
    // The move is settled before the button goes down, as a hand rests before it
    // clicks: clicked at once, under load a control's hover state came only after the
    // step had settled (not lit on screen, lit in the repaint), a difference of the
    // check's own making. Then down and up in one go, a quick click, as the motion
    // runs have always clicked, so that a seed's differences stay comparable from one
    // version to the next. (A click held until its down is handled is other input:
    // under Wine it leaves a scroll bar's arrow lit that the arrow's repaint does not
    // light, a fault of the platform's that such a run reports.)
    Settle();
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
    }
    const RECT client = ClientRectOnScreen(form_);
    return std::string(twice ? "double click " : "click ") + name + " at " + std::to_string(point.x - client.left) +
           "," + std::to_string(point.y - client.top);
}

std::string Motion::Drag() {
    std::string name;
    POINT from{};
    if (!PickPointOnControl(name, from)) return "drag: no control of the program under the point";
    const POINT to{from.x + Pick(-60, 60), from.y + Pick(-40, 40)};
    MouseTo(from);
    Settle();  // as for a click
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    for (int i = 1; i <= 4; ++i) MouseTo(POINT{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
    MouseButton(MOUSEEVENTF_LEFTUP);
    return "drag in " + name + " by " + std::to_string(to.x - from.x) + "," + std::to_string(to.y - from.y);
}

std::string Motion::Wheel() {
    std::string name;
    POINT point{};
    if (!PickPointOnControl(name, point)) return "wheel: no control of the program under the point";
    const int notches = Pick(0, 1) ? Pick(1, 3) : -Pick(1, 3);
    MouseTo(point);
    Settle();  // as for a click
    winread::Wheel(notches);
    return "wheel " + std::to_string(notches) + " over " + name;
}

struct NamedKey {
    const char* name;
    WORD vk;
    bool shift;
};

std::string Motion::Key() {
    // A key is chosen by its index, so adding, removing or reordering entries changes what an
    // existing seed does.
    static const NamedKey keys[] = {
        {"Tab", VK_TAB, false},     {"Shift+Tab", VK_TAB, true}, {"Left", VK_LEFT, false},   {"Right", VK_RIGHT, false},
        {"Up", VK_UP, false},       {"Down", VK_DOWN, false},    {"Home", VK_HOME, false},   {"End", VK_END, false},
        {"Page Up", VK_PRIOR, false}, {"Page Down", VK_NEXT, false}, {"Space", VK_SPACE, false},
        {"Shift+Right", VK_RIGHT, true}, {"Delete", VK_DELETE, false}, {"Backspace", VK_BACK, false},
    };
    const NamedKey& key = keys[Pick(0, static_cast<int>(std::size(keys)) - 1)];
    if (key.shift) winread::PressChord({VK_SHIFT, key.vk});
    else winread::PressKey(key.vk);
    return "key " + std::string(key.name);
}

// The letters go to whatever has the keyboard focus, as no control is picked first. They are lower
// case, one to four of them.
std::string Motion::Typing() {
    std::wstring text;
    const int letters = Pick(1, 4);
    for (int i = 0; i < letters; ++i) text += static_cast<wchar_t>(L'a' + Pick(0, 25));
    winread::TypeText(text);
    return "type \"" + Utf8(text) + "\"";
}

std::string Motion::PageSwitch() {
    if (Pick(0, 1)) {
        winread::PressChord({VK_CONTROL, VK_TAB});
        return "key Ctrl+Tab";
    }
    winread::PressChord({VK_CONTROL, VK_SHIFT, VK_TAB});
    return "key Ctrl+Shift+Tab";
}

// A menu opened by its access key and walked down; Escapes close it within the
// step. No walk goes left or right, which would reach the system menu.
std::string Motion::MenuWalk() {
    static const struct {
        const char* name;
        WORD key;
    } menus[] = {{"F", 'F'}, {"E", 'E'}, {"H", 'H'}};
    const auto& menu = menus[Pick(0, 2)];
    winread::PressChord({VK_MENU, menu.key});
    Settle();
    const int downs = Pick(0, 6);
    for (int i = 0; i < downs; ++i) winread::PressKey(VK_DOWN);
    Settle();
    winread::PressKey(VK_ESCAPE);
    winread::PressKey(VK_ESCAPE);
    return "menu Alt+" + std::string(menu.name) + ", Down x" + std::to_string(downs) + ", Escape, Escape";
}

// A drag of the frame's bottom-right corner, as a user resizes the window.
std::string Motion::Resize() {
    const RECT frame = ScreenRect(form_);
    POINT corner{frame.right - 2, frame.bottom - 2};
    for (int inset = 1; inset < 8; ++inset) {
        const POINT candidate{frame.right - inset, frame.bottom - inset};
        if (SendMessageW(form_, WM_NCHITTEST, 0, MAKELPARAM(candidate.x, candidate.y)) == HTBOTTOMRIGHT) {
            corner = candidate;
            break;
        }
    }
    if (SendMessageW(form_, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)) != HTBOTTOMRIGHT || !ProgramsPoint(corner))
        return "resize: the frame's corner cannot be reached";
    // Kept between 300 x 200 and the screen's edge.
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int newWidth = std::clamp(width + Pick(-150, 90), 300, static_cast<int>(GetSystemMetrics(SM_CXSCREEN) - frame.left - 10));
    const int newHeight = std::clamp(height + Pick(-120, 70), 200, static_cast<int>(GetSystemMetrics(SM_CYSCREEN) - frame.top - 10));
    const POINT to{corner.x + newWidth - width, corner.y + newHeight - height};
    MouseTo(corner);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    for (int i = 1; i <= 3; ++i) {
        MouseTo(POINT{corner.x + (to.x - corner.x) * i / 3, corner.y + (to.y - corner.y) * i / 3});
        Settle();
    }
    MouseButton(MOUSEEVENTF_LEFTUP);
    return "resize the frame by dragging its corner by " + std::to_string(to.x - corner.x) + "," +
           std::to_string(to.y - corner.y);
}

// The bounds are cumulative, so an action's share is its bound less the one before: of 100 rolls
// 22 click, 6 double click, 8 drag, 8 turn the wheel, 26 press a key, 10 type, 5 switch pages, 6
// walk a menu and 9 resize. A roll of 30 drags. Moving one bound shifts the shares on both sides
// of it.
std::string Motion::Act() {
    const int roll = Pick(0, 99);
    if (roll < 22) return ClickSomewhere(false);
    if (roll < 28) return ClickSomewhere(true);
    if (roll < 36) return Drag();
    if (roll < 44) return Wheel();
    if (roll < 70) return Key();
    if (roll < 80) return Typing();
    if (roll < 85) return PageSwitch();
    if (roll < 91) return MenuWalk();
    return Resize();
}

// The controls whose shown part (inside every window that holds it) meets the
// rectangle, the deepest of each line; the form itself where the rectangle reaches
// beyond its client area.
std::vector<std::string> Motion::ControlsUnder(const RECT& screen) {
    std::vector<std::pair<std::string, HWND>> under;
    look_.Forget();
    for (const auto& [name, window] : windows_) {
        if (window == form_ || !look_.Shown(window)) continue;
        RECT shown = look_.Screen(window);
        for (HWND parent = look_.Parent(window); parent; parent = look_.Parent(parent)) {
            const RECT holder = look_.ClientOnScreen(parent);
            if (!IntersectRect(&shown, &shown, &holder)) break;
            if (parent == form_) break;
        }
        if (!IsRectEmpty(&shown) && Intersects(shown, screen)) under.emplace_back(name, window);
    }
    std::vector<std::string> names;
    for (const auto& [name, window] : under) {
        bool hasListedChild = false;
        for (const auto& other : under) hasListedChild = hasListedChild || (other.second != window && IsChild(window, other.second));
        if (!hasListedChild) names.push_back(name);
    }
    RECT inside{};
    const RECT client = look_.ClientOnScreen(form_);
    IntersectRect(&inside, &screen, &client);
    if (!EqualRect(&inside, &screen)) {
        for (const auto& [name, window] : windows_)
            if (window == form_) names.push_back(name + " (its frame, menu bar or scroll bars)");
    }
    return names;
}

void Motion::Check(int step, MotionRun& run, const std::function<void(const std::string&)>& print) {
    ++run.checks;  // the step was settled
    const RECT frame = ScreenRect(form_);
    // A blinking caret is no fault: its rectangle is left out of the comparison.
    auto caretOnScreen = [this]() {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        RECT caret{};
        if (GetGUIThreadInfo(GetWindowThreadProcessId(form_, nullptr), &info) && info.hwndCaret) {
            caret = info.rcCaret;
            MapWindowPoints(info.hwndCaret, HWND_DESKTOP, reinterpret_cast<POINT*>(&caret), 2);
            InflateRect(&caret, 1, 1);
        }
        return caret;
    };
    WaitForPointerNotices();
    const RECT caretBefore = caretOnScreen();
    const std::optional<Picture> steadyBefore = SteadyCapture(step, frame);
    RedrawWindow(form_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    const RECT caretAfter = caretOnScreen();
    const std::optional<Picture> steadyAfter = SteadyCapture(step, frame);
    if (!steadyBefore || !steadyAfter) {
        MotionDifference unsteady;
        unsteady.step = step;
        unsteady.what = std::string("not compared with a full repaint: the screen under the window did not hold still ") +
                        (steadyBefore ? "after the repaint" : "before the repaint") + " (" +
                        std::to_string(kSteadyLooks) + " looks, no two in a row alike)";
        unsteady.events = events_;
        print(DifferenceText(unsteady));
        run.differences.push_back(unsteady);
        CheckPlaces(step, run, print);
        events_.clear();
        return;
    }
    const Picture& onScreen = *steadyBefore;
    Picture repainted = *steadyAfter;
    if (repainted.width != onScreen.width || repainted.height != onScreen.height)
        throw std::runtime_error("the window changed its size while it was repainted at step " + std::to_string(step));
    for (const RECT& caret : {caretBefore, caretAfter})
        for (int y = std::max(caret.top, frame.top); y < std::min(caret.bottom, frame.bottom); ++y)
            for (int x = std::max(caret.left, frame.left); x < std::min(caret.right, frame.right); ++x) {
                const size_t at = static_cast<size_t>(y - frame.top) * onScreen.width + (x - frame.left);
                repainted.pixels[at] = onScreen.pixels[at];
            }

    const winread::PixelDifference compared = winread::Compare(onScreen, repainted);
    MotionDifference difference;
    difference.pixels = compared.pixels;
    const RECT bounds = compared.bounds;
    if (difference.pixels > 0) {
        difference.step = step;
        difference.what = "differs from a full repaint";
        difference.events = events_;
        difference.rect = bounds;
        RECT screen = bounds;
        OffsetRect(&screen, frame.left, frame.top);
        difference.controls = ControlsUnder(screen);
        CreateDirectoryW(options_.pictures.c_str(), nullptr);
        // Names that sort as the report lists them: by step, then on screen, repainted, difference.
        wchar_t number[16];
        swprintf(number, 16, L"%07d", step);
        const std::wstring stem = options_.pictures + L"\\step" + number;
        const std::pair<const Picture*, const wchar_t*> files[] = {{&onScreen, L"-1-on-screen.png"},
                                                                   {&repainted, L"-2-repainted.png"}};
        const Picture marked = DifferencePicture(onScreen, repainted);
        for (const auto& [picture, suffix] : files) {
            const std::wstring path = stem + suffix;
            difference.pictures.push_back(Saved(*picture, path));
        }
        const std::wstring path = stem + L"-3-difference.png";
        difference.pictures.push_back(Saved(marked, path));
        print(DifferenceText(difference));
        run.differences.push_back(difference);
    }
    CheckPlaces(step, run, print);
    events_.clear();
}

void Motion::CheckPlaces(int step, MotionRun& run, const std::function<void(const std::string&)>& print) {
    look_.Forget();
    PlaceCheck check = CheckControlPlaces(form_, expected_, windows_, look_);
    std::vector<std::string>& misplaced = check.misplaced;
    const int dx = check.dx, dy = check.dy;
    const bool haveOffset = check.haveOffset;
    const std::string& reference = check.reference;
    const RECT frame = ScreenRect(form_);
    run.states.push_back({step, Place(frame),
                          std::to_string(-dx) + "," + std::to_string(-dy), events_});
    if (haveOffset && (dx > 0 || dy > 0))
        misplaced.push_back(reference + " shows a scroll position of " + std::to_string(-dx) + "," + std::to_string(-dy) +
                            ", below zero");
    if (misplaced.empty()) return;
    MotionDifference difference;
    difference.step = step;
    difference.what = "out of place (the form scrolled by " + std::to_string(-dx) + "," + std::to_string(-dy) +
                      " as " + reference + " shows): " + Join(misplaced, "; ");
    difference.events = events_;
    print(DifferenceText(difference));
    run.differences.push_back(difference);
}

// Ends whatever the last steps left open: a mouse button held, a menu or a list
// dropped down, a sizing loop.
void Motion::LeaveNothingOpen() {
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) MouseButton(MOUSEEVENTF_LEFTUP);
    const DWORD thread = GetWindowThreadProcessId(form_, nullptr);
    for (int attempt = 0; attempt < 6; ++attempt) {
        Settle();
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(thread, &info);
        bool popup = false;
        for (HWND window : winread::TopLevelWindowsOf(processId_))
            popup = popup || (window != form_ && ProcessOf(window) == processId_ && IsWindowVisible(window) &&
                              winread::ClassOf(window) != L"TamarinApplication");
        const bool modal = info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE);
        if (!popup && !modal && !info.hwndCapture) return;
        if (ProcessOf(GetForegroundWindow()) != processId_) return;  // input would go elsewhere
        if (info.hwndCapture) MouseButton(MOUSEEVENTF_LEFTUP);
        winread::PressKey(VK_ESCAPE);
    }
}

MotionRun Motion::Run(const std::function<void(const std::string&)>& print) {
    MotionRun run;
    LARGE_INTEGER frequency{}, started{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    auto stopClock = [&] {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        run.seconds = static_cast<double>(now.QuadPart - started.QuadPart) / static_cast<double>(frequency.QuadPart);
    };
    try {
        for (int step = 1; step <= options_.steps; ++step) {
            step_ = step;
            EnsureAlive(step);
            EnsureInFront(step);
            // Each step draws from its own sequence, so that two programs given the
            // same seed get the same step even where an earlier one went otherwise.
            std::seed_seq stepSeed{options_.seed, static_cast<unsigned>(step)};
            random_.seed(stepSeed);
            events_.push_back(std::to_string(step) + ": " + Act());
            Settle();
            run.steps = step;
            EnsureAlive(step);
            if (step % options_.every == 0 || step == options_.steps) Check(step, run, print);
        }
    } catch (...) {
        if (IsWindow(form_)) LeaveNothingOpen();
        throw;
    }
    stopClock();
    LeaveNothingOpen();
    return run;
}

}  // namespace

PlaceCheck CheckControlPlaces(HWND form, const std::vector<ExpectedControl>& expected, const ControlWindows& windows,
                              winread::WindowLook& look) {
    PlaceCheck check;
    int checked = 0;
    for (const ExpectedControl& control : expected) {
        const std::string* rect = control.Fact("rect");
        if (!rect) continue;
        const std::optional<PlaceBox> place = ParsePlace(*rect);
        if (!place)
            throw std::runtime_error("the expected place of " + control.name + ", \"" + *rect + "\", is not a place");
        const PlaceBox& box = *place;
        const auto found = windows.find(control.name);
        if (found == windows.end() || !found->second || !IsWindow(found->second)) {
            check.misplaced.push_back(control.name + ": no window found, so its place is not checked");
            continue;
        }
        ++checked;
        const RECT live = look.InParent(found->second);
        const bool onForm = look.Parent(found->second) == form;
        if (onForm && !check.haveOffset) {
            check.haveOffset = true;
            check.dx = live.left - box.left;
            check.dy = live.top - box.top;
            check.reference = control.name;
        }
        const int wantLeft = box.left + (onForm ? check.dx : 0), wantTop = box.top + (onForm ? check.dy : 0);
        if (live.left != wantLeft || live.top != wantTop || live.right - live.left != box.width ||
            live.bottom - live.top != box.height) {
            check.misplaced.push_back(control.name + " at " + Place(live) + ", expected " +
                                      Place(wantLeft, wantTop, box.width, box.height));
        }
    }
    if (checked == 0) check.misplaced.push_back("no control's place was checked: no expected place has a window");
    return check;
}

MotionRun RunMotion(HANDLE process, HWND form, const PointerWatch& pointer, const ControlWindows& windows,
                    const std::vector<ExpectedControl>& expected, const MotionOptions& options,
                    const std::function<void(const std::string&)>& print) {
    Motion motion(process, form, pointer, windows, expected, options);
    MotionRun run = motion.Run(print);
    run.pointerNotices = PointerNoticesLine(pointer);
    return run;
}

std::string DifferenceText(const MotionDifference& difference) {
    std::string text = "step " + std::to_string(difference.step) + ": " + difference.what;
    if (difference.pixels > 0) {
        text += ": " + std::to_string(difference.pixels) + " pixels in " + Place(difference.rect) + " (window coordinates)";
        text += "\n  under it: " + ListOrNone(difference.controls);
    }
    text += "\n  events since the last check: " + Join(difference.events, "; ");
    if (!difference.pictures.empty()) text += "\n  pictures: " + Join(difference.pictures, ", ");
    return text + "\n";
}

namespace {

std::string StepsPerSecond(const MotionRun& run) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", run.seconds > 0 ? run.steps / run.seconds : 0.0);
    return text;
}

}  // namespace

std::string PointerNoticesLine(const PointerWatch& pointer) {
    return pointer.Asked() ? "waited for before each look"
                           : "not asked (" + pointer.WhyNotAsked() + "): a highlight on its way in or out may differ";
}

std::string MotionSummary(const MotionOptions& options, const MotionRun& run) {
    return "motion: seed " + std::to_string(options.seed) + ", " + std::to_string(run.steps) + " steps run, " +
           std::to_string(run.checks) + " checks made, " + std::to_string(run.differences.size()) +
           " differences found, " + StepsPerSecond(run) + " steps per second";
}

winread::Json MotionJson(const std::string& program, const MotionOptions& options, const MotionRun& run) {
    winread::Json differences = winread::Json::array();
    for (const MotionDifference& d : run.differences) {
        const RECT& r = d.rect;
        differences.push_back({{"step", d.step},
                               {"what", d.what},
                               {"pixels", d.pixels},
                               {"rect", Place(r.left, r.top, r.right - r.left, r.bottom - r.top)},
                               {"controls", d.controls},
                               {"events", d.events},
                               {"pictures", d.pictures}});
    }
    winread::Json states = winread::Json::array();
    for (const MotionState& state : run.states)
        states.push_back({{"check", state.step}, {"frame", state.frame}, {"scroll", state.scroll}, {"events", state.events}});
    return {{"program", program},
            {"seed", options.seed},
            {"steps", run.steps},
            {"every", options.every},
            {"checks", run.checks},
            {"pointer notices", run.pointerNotices},
            {"differences", differences},
            {"states", states}};
}

}  // namespace inspect
