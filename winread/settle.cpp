#include "winread/settle.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "winread/windows.h"

namespace winread {

namespace {

std::string Describe(HWND window) {
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(window));
    // The caption as the system keeps it: asking the window could wait on the very thread that does not run.
    wchar_t caption[128] = {};
    InternalGetWindowText(window, caption, 128);
    return "window " + AsciiOf(ClassOf(window)) + " \"" + AsciiOf(caption) + "\" (" + handle + ")";
}

// A client point of the window that no visible child covers, so that a mark there
// is the window's own to paint; false when children cover all of it.
bool UncoveredPoint(HWND window, POINT& point) {
    RECT client{};
    if (!GetClientRect(window, &client) || IsRectEmpty(&client)) return false;
    HRGN free = CreateRectRgnIndirect(&client);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        HRGN covered = CreateRectRgnIndirect(&rect);
        CombineRgn(free, free, covered, RGN_DIFF);
        DeleteObject(covered);
    }
    RECT box{};
    const int kind = GetRgnBox(free, &box);
    bool found = false;
    // The box of what is left may hold covered parts; its corners are tried.
    for (const POINT candidate : {POINT{box.left, box.top}, POINT{box.right - 1, box.top},
                                  POINT{box.left, box.bottom - 1}, POINT{box.right - 1, box.bottom - 1}}) {
        if (kind != NULLREGION && kind != ERROR && !found && PtInRegion(free, candidate.x, candidate.y)) {
            point = candidate;
            found = true;
        }
    }
    if (!found && kind == COMPLEXREGION) {
        const DWORD bytes = GetRegionData(free, 0, nullptr);
        std::vector<char> data(bytes);
        auto* region = reinterpret_cast<RGNDATA*>(data.data());
        if (bytes && GetRegionData(free, bytes, region) && region->rdh.nCount > 0) {
            const RECT first = *reinterpret_cast<const RECT*>(region->Buffer);
            point = POINT{first.left, first.top};
            found = true;
        }
    }
    DeleteObject(free);
    return found;
}

// The window itself where a spot of it is uncovered, else the first of its visible
// children that has one, depth first; null when none shows a client area.
HWND MarkableWindow(HWND window, POINT& point) {
    if (UncoveredPoint(window, point)) return window;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        if (HWND holder = MarkableWindow(child, point)) return holder;
    }
    return nullptr;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The visible windows of the program that wait for a paint.
std::vector<HWND> WaitingForPaint(const std::vector<HWND>& topLevels) {
    std::vector<HWND> windows = topLevels;
    for (HWND top : topLevels) EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    std::vector<HWND> waiting;
    for (HWND window : windows)
        if (GetUpdateRect(window, nullptr, FALSE) && IsWindowVisible(window)) waiting.push_back(window);
    return waiting;
}

// One mark for each user-interface thread, on the first of its windows (or their
// children) that has a spot free of children; framed windows first, as popups come
// and go.
struct Mark {
    HWND window;
    RECT pixel;
};

std::vector<Mark> PlaceMarks(std::vector<HWND> topLevels) {
    std::stable_partition(topLevels.begin(), topLevels.end(),
                          [](HWND w) { return (GetWindowLongPtrW(w, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; });
    std::vector<Mark> marks;
    for (HWND top : topLevels) {
        const DWORD thread = GetWindowThreadProcessId(top, nullptr);
        bool marked = false;
        for (const Mark& mark : marks) marked = marked || GetWindowThreadProcessId(mark.window, nullptr) == thread;
        POINT point{};
        HWND holder = marked ? nullptr : MarkableWindow(top, point);
        if (holder) marks.push_back({holder, RECT{point.x, point.y, point.x + 1, point.y + 1}});
    }
    // A thread whose windows show no client area (minimised, or sized to nothing)
    // paints nothing: its mark is the round trip alone.
    for (HWND top : topLevels) {
        const DWORD thread = GetWindowThreadProcessId(top, nullptr);
        bool marked = false;
        for (const Mark& mark : marks) marked = marked || GetWindowThreadProcessId(mark.window, nullptr) == thread;
        if (!marked) marks.push_back({top, RECT{}});
    }
    return marks;
}

void SettleOnce(HANDLE process, DWORD limitMs, DWORD start) {
    const DWORD processId = GetProcessId(process);
    auto left = [&]() -> DWORD {
        const DWORD spent = GetTickCount() - start;
        return spent >= limitMs ? 0 : limitMs - spent;
    };
    for (;;) {
        // A window that closes meanwhile (a menu, a list dropped down) starts it afresh.
        const std::vector<HWND> topLevels = TopLevelWindowsOf(processId, true);
        if (topLevels.empty())
            throw std::runtime_error("cannot settle process " + std::to_string(processId) +
                                     ": it shows no window whose thread could be waited for");
        const std::vector<Mark> marks = PlaceMarks(topLevels);
        bool gone = false;
        for (const Mark& mark : marks) {
            if (IsRectEmpty(&mark.pixel)) continue;
            if (RedrawWindow(mark.window, &mark.pixel, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN)) continue;
            if (!IsWindow(mark.window)) gone = true;
            else
                throw std::runtime_error("cannot settle: the paint mark on " + Describe(mark.window) +
                                         " could not be set (error " + std::to_string(GetLastError()) + ")");
        }
        auto anyGone = [&] {
            for (const Mark& mark : marks) gone = gone || !IsWindow(mark.window);
            return gone;
        };
        auto marksWaiting = [&] {
            std::vector<HWND> waiting;
            for (const Mark& mark : marks)
                if (!IsRectEmpty(&mark.pixel) && GetUpdateRect(mark.window, nullptr, FALSE)) waiting.push_back(mark.window);
            return waiting;
        };
        for (int look = 0; !anyGone(); ++look) {
            // The marks first, a look each; the program's other windows once they are painted.
            std::vector<HWND> waiting = marksWaiting();
            if (waiting.empty()) waiting = WaitingForPaint(topLevels);
            if (waiting.empty()) {
                // Each thread answers a message: none hangs between its paint and the next.
                bool answered = true;
                for (const Mark& mark : marks) {
                    DWORD_PTR ignored = 0;
                    if (SendMessageTimeoutW(mark.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, left() ? left() : 1, &ignored))
                        continue;
                    if (!IsWindow(mark.window)) answered = false;
                    else
                        throw std::runtime_error("cannot settle: " + Describe(mark.window) +
                                                 " did not answer a message within " + std::to_string(limitMs) +
                                                 " ms (error " + std::to_string(GetLastError()) + ")");
                }
                if (answered) return;
                continue;
            }
            if (!left()) {
                std::string names;
                for (HWND window : waiting) names += (names.empty() ? "" : ", ") + Describe(window);
                throw std::runtime_error("the program (process " + std::to_string(processId) +
                                         ") did not settle within " + std::to_string(limitMs) +
                                         " ms: still waiting for a paint: " + names);
            }
            Sleep(look < 20 ? 0 : 1);  // between two looks: a yield, then a millisecond
        }
        if (!left())
            throw std::runtime_error("the program (process " + std::to_string(processId) + ") did not settle within " +
                                     std::to_string(limitMs) + " ms: its windows kept closing under the paint mark");
    }
}

}  // namespace

void Settle(HANDLE process, DWORD limitMs) {
    const DWORD start = GetTickCount();
    // Twice: a handler that paints at once (UpdateWindow) may paint the first mark
    // while input still waits behind it; the second mark is set after the thread
    // answered, and its answer comes after the platform copied the paint to the screen
    // (a thread does so as it goes idle).
    SettleOnce(process, limitMs, start);
    SettleOnce(process, limitMs, start);
}

}  // namespace winread
