// The resize figure, run inside the program whose window it resizes: a fixed cycle
// of 200 outer sizes, each set with SetWindowPos as a drag of the frame would, then
// waited on until every window is painted and the queue is idle. Prints one line:
//   ms_per_step=… resize_ms=… paint_ms=… windows_painted_per_step=… paints_per_step=…
// resize_ms is SetWindowPos itself (the program's own layout runs inside it),
// paint_ms the rest: the paint messages and whatever else the step queued.
#pragma once

#include <windows.h>

#include "bench/clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace resize_cycle {

// The stored window is 618x491 around a 610x445 client area, and its content
// needs 583x428: the horizontal bar appears below an outer width of 591, the
// vertical one below an outer height of 474. The cycle runs an ellipse around that
// corner, so it crosses each threshold once each way, and sometimes both at once.
inline std::vector<SIZE> Sizes() {
    std::vector<SIZE> sizes;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < 200; ++i) {
        const double angle = 2 * pi * i / 200;
        sizes.push_back(SIZE{591 + static_cast<LONG>(std::lround(120 * std::cos(angle))),
                             474 + static_cast<LONG>(std::lround(90 * std::sin(angle)))});
    }
    return sizes;
}

// Every WM_PAINT of this thread, dispatched or sent.
struct PaintCount {
    std::set<HWND> windows;
    long messages = 0;
};

// With RESIZE_DETAIL set, the cycle also prints to stderr how many of its steps
// painted each window: where the painting goes.
inline std::map<HWND, long>& StepsPainted() {
    static std::map<HWND, long> steps;
    return steps;
}
// The time each window's dispatched WM_PAINT took, over the measured cycle.
inline std::map<HWND, double>& PaintTime() {
    static std::map<HWND, double> time;
    return time;
}

// Each painted window's class, noted while it lives (some are gone by the end).
inline std::map<HWND, std::wstring>& ClassesSeen() {
    static std::map<HWND, std::wstring> classes;
    return classes;
}
inline void NoteClass(HWND window) {
    if (!std::getenv("RESIZE_DETAIL") || ClassesSeen().count(window)) return;
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    ClassesSeen()[window] = className;
}

inline void PrintDetail(long steps) {
    std::fprintf(stderr, "steps painted, of %ld, and the time their dispatched WM_PAINT took:\n", steps);
    for (const auto& [window, count] : StepsPainted()) {
        wchar_t text[64] = {};
        const wchar_t* className = ClassesSeen()[window].c_str();
        GetWindowTextW(window, text, 64);
        RECT place{};
        GetWindowRect(window, &place);
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
        std::fprintf(stderr, "  %5ld  %7.1f ms  %ls \"%ls\" at %ld,%ld %ldx%ld\n", count, PaintTime()[window], className,
                     text, place.left, place.top, place.right - place.left, place.bottom - place.top);
    }
}
inline PaintCount& Painted() {
    static PaintCount count;
    return count;
}

inline LRESULT CALLBACK SentHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_PAINT) {
        Painted().windows.insert(sent->hwnd);
        ++Painted().messages;
        NoteClass(sent->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

inline LRESULT CALLBACK TakenHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* taken = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && taken->message == WM_PAINT) {
        Painted().windows.insert(taken->hwnd);
        ++Painted().messages;
        NoteClass(taken->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs the queue until it is empty: paint messages come last, once nothing else
// waits, so an empty queue means every window is painted.
inline void RunUntilIdle() {
    MSG message;
    for (int guard = 0; guard < 100000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&message);
        const double start = message.message == WM_PAINT ? NowMs() : 0;
        DispatchMessageW(&message);
        if (message.message == WM_PAINT) PaintTime()[message.hwnd] += NowMs() - start;
    }
    GdiFlush();
}

struct Totals {
    double resize = 0, paint = 0;
    long windows = 0, paints = 0;
};

inline Totals RunOnce(HWND form, const std::vector<SIZE>& sizes) {
    Totals totals;
    for (const SIZE& size : sizes) {
        Painted() = PaintCount{};
        const double start = NowMs();
        SetWindowPos(form, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const double resized = NowMs();
        RunUntilIdle();
        totals.resize += resized - start;
        totals.paint += NowMs() - resized;
        totals.windows += static_cast<long>(Painted().windows.size());
        totals.paints += Painted().messages;
        for (HWND window : Painted().windows) ++StepsPainted()[window];
    }
    return totals;
}

// The first sizes once to warm the caches, then the whole cycle measured.
inline void Run(HWND form) {
    RunUntilIdle();
    HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, SentHook, nullptr, GetCurrentThreadId());
    HHOOK taken = SetWindowsHookExW(WH_GETMESSAGE, TakenHook, nullptr, GetCurrentThreadId());
    if (!sent || !taken) {
        std::fprintf(stderr, "resize cycle: cannot hook the paint messages (error %lu)\n", GetLastError());
        std::exit(2);
    }
    const std::vector<SIZE> sizes = Sizes();
    RunOnce(form, std::vector<SIZE>(sizes.begin(), sizes.begin() + 20));
    StepsPainted().clear();
    PaintTime().clear();
    const Totals totals = RunOnce(form, sizes);
    if (std::getenv("RESIZE_DETAIL")) PrintDetail(static_cast<long>(sizes.size()));
    UnhookWindowsHookEx(sent);
    UnhookWindowsHookEx(taken);
    const double steps = static_cast<double>(sizes.size());
    std::printf("ms_per_step=%.3f resize_ms=%.3f paint_ms=%.3f windows_painted_per_step=%.2f paints_per_step=%.2f\n",
                (totals.resize + totals.paint) / steps, totals.resize / steps, totals.paint / steps,
                totals.windows / steps, totals.paints / steps);
    std::fflush(stdout);
}

}  // namespace resize_cycle
