#include "winread/settle.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "winread/held.h"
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
    const Held<HRGN> held = GdiObject(CreateRectRgnIndirect(&client), "CreateRectRgnIndirect");
    HRGN free = held.Get();
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        const Held<HRGN> covered = GdiObject(CreateRectRgnIndirect(&rect), "CreateRectRgnIndirect");
        CombineRgn(free, free, covered.Get(), RGN_DIFF);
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

// The marks last placed, kept while the program shows the same top-level windows
// and each mark's spot is still uncovered: placing them asks for every child's place,
// where looking at the spot is one call.
struct PlacedMarks {
    DWORD processId = 0;
    std::vector<HWND> topLevels;
    std::vector<Mark> marks;
};

thread_local PlacedMarks placed;

bool StillUncovered(const Mark& mark) {
    if (IsRectEmpty(&mark.pixel)) return true;
    const POINT spot{mark.pixel.left, mark.pixel.top};
    RECT client{};
    return GetClientRect(mark.window, &client) && PtInRect(&client, spot) &&
           ChildWindowFromPointEx(mark.window, spot, CWP_SKIPINVISIBLE) == mark.window;
}

const std::vector<Mark>& MarksFor(DWORD processId, const std::vector<HWND>& topLevels) {
    bool kept = placed.processId == processId && placed.topLevels == topLevels;
    for (const Mark& mark : placed.marks) kept = kept && StillUncovered(mark);
    if (!kept) placed = {processId, topLevels, PlaceMarks(topLevels)};
    return placed.marks;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The shown top-level windows of the threads given, one call for each thread.
std::vector<HWND> ShownTopLevelsOf(const std::vector<DWORD>& threads) {
    std::vector<HWND> all, shown;
    for (DWORD thread : threads) EnumThreadWindows(thread, CollectWindow, reinterpret_cast<LPARAM>(&all));
    for (HWND window : all)
        if (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) shown.push_back(window);  // a top-level's own style says it
    return shown;
}

// Paints what waits for a paint in the windows given and their children, on a thread
// of its own, so that a program that hangs in its paint fails the wait instead of
// holding the caller for good. One flusher serves a calling thread; one that did not
// finish is left to its hung call and another made.
class PaintFlusher {
public:
    PaintFlusher()
        : ask_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
        thread_ = ask_ && done_ ? CreateThread(nullptr, 0, Run, this, 0, nullptr) : nullptr;
        if (!thread_) throw std::runtime_error("cannot settle: no thread to paint on (" + SystemError(GetLastError()) + ")");
    }
    // False when the paint did not finish within limitMs.
    bool Flush(const std::vector<HWND>& windows, DWORD limitMs) {
        windows_ = windows;
        SetEvent(ask_);
        return WaitForSingleObject(done_, limitMs) == WAIT_OBJECT_0;
    }

private:
    static DWORD WINAPI Run(void* self) {
        auto* flusher = static_cast<PaintFlusher*>(self);
        for (;;) {
            WaitForSingleObject(flusher->ask_, INFINITE);
            for (HWND window : flusher->windows_) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            SetEvent(flusher->done_);
        }
    }

    HANDLE ask_, done_, thread_;
    std::vector<HWND> windows_;
};

thread_local PaintFlusher* flusher = nullptr;

// Paints what still waits; throws when the program does not finish its paint in time.
void PaintWaiting(const std::vector<HWND>& topLevels, DWORD processId, DWORD leftMs, DWORD limitMs) {
    if (!flusher) flusher = new PaintFlusher;
    if (flusher->Flush(topLevels, leftMs ? leftMs : 1)) return;
    flusher = nullptr;  // still in the hung call: left to it
    throw std::runtime_error("the program (process " + std::to_string(processId) + ") did not settle within " +
                             std::to_string(limitMs) + " ms: it did not finish painting " + Describe(topLevels.front()) +
                             (topLevels.size() > 1 ? " and its other windows" : ""));
}

void SettleOnce(DWORD processId, const std::vector<DWORD>& threads, DWORD limitMs, DWORD start) {
    auto left = [&]() -> DWORD {
        const DWORD spent = GetTickCount() - start;
        return spent >= limitMs ? 0 : limitMs - spent;
    };
    for (;;) {
        // A window that closes meanwhile (a menu, a list dropped down) starts it afresh.
        const std::vector<HWND> topLevels = ShownTopLevelsOf(threads);
        if (topLevels.empty())
            throw std::runtime_error("cannot settle process " + std::to_string(processId) +
                                     ": it shows no window whose thread could be waited for");
        const std::vector<Mark> marks = MarksFor(processId, topLevels);
        bool gone = false;
        for (const Mark& mark : marks) {
            if (IsRectEmpty(&mark.pixel)) continue;
            if (RedrawWindow(mark.window, &mark.pixel, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN)) continue;
            if (!IsWindow(mark.window)) gone = true;
            else
                throw std::runtime_error("cannot settle: the paint mark on " + Describe(mark.window) +
                                         " could not be set (" + SystemError(GetLastError()) + ")");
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
        std::vector<HWND> waiting;
        for (int look = 0; !anyGone(); ++look) {
            waiting = marksWaiting();
            if (waiting.empty()) {
                // The input before the marks is handled. What else waits for a paint
                // is painted now, one call for each window and its children (asking
                // each child whether it waits would take a call for each).
                PaintWaiting(topLevels, processId, left(), limitMs);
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
                                                 " ms (" + SystemError(GetLastError()) + ")");
                }
                if (answered) return;
                break;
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
    const DWORD processId = GetProcessId(process);
    // The threads to wait for: those of the program's shown top-level windows now.
    std::vector<DWORD> threads;
    for (HWND window : TopLevelWindowsOf(processId, true)) {
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        if (std::find(threads.begin(), threads.end(), thread) == threads.end()) threads.push_back(thread);
    }
    SettleOnce(processId, threads, limitMs, start);
    SettleOnce(processId, threads, limitMs, start);
}

}  // namespace winread
