// Start-up figure: starts two programs in alternating pairs and times each from
// CreateProcess to a complete main window: the window captioned "Form1" is visible,
// carries a menu bar, and its list view answers LVM_GETITEMCOUNT with 3.
// Not a test: it prints figures.
//
//   startup_driver <program A> <program B> [pairs]   both medians and the ratio A / B
//   startup_driver --list <program>                  the window tree that a program creates
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "bench/clock.h"

namespace {

[[noreturn]] void Fail(const wchar_t* what, const std::wstring& detail) {
    std::fwprintf(stderr, L"startup_driver: %ls: %ls (error %lu)\n", what, detail.c_str(), GetLastError());
    std::exit(2);
}

BOOL CALLBACK FindFormOf(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<std::pair<DWORD, HWND>*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != found->first) return TRUE;
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    if (std::wcscmp(text, L"Form1") != 0) return TRUE;
    found->second = window;
    return FALSE;
}

class Started {
public:
    explicit Started(const std::wstring& exe) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + exe + L"\"";
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &info_)) {
            Fail(L"cannot start", exe);
        }
    }
    ~Started() {
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 1);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    // Closes the main window as a user would and waits for the process to end.
    void Close(HWND form) const {
        PostMessageW(form, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0) Fail(L"no exit after WM_CLOSE", L"");
    }

private:
    PROCESS_INFORMATION info_{};
};

// The main window once it is complete: visible, with its menu bar, and its list
// view answering with three items; null before.
HWND CompleteForm(DWORD processId) {
    std::pair<DWORD, HWND> found{processId, nullptr};
    EnumWindows(FindFormOf, reinterpret_cast<LPARAM>(&found));
    HWND form = found.second;
    if (!form || !IsWindowVisible(form) || !GetMenu(form)) return nullptr;
    HWND list = FindWindowExW(form, nullptr, WC_LISTVIEWW, nullptr);
    DWORD_PTR count = 0;
    if (!list || !SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count)) return nullptr;
    return count == 3 ? form : nullptr;
}

// Waits until the program first waits for input, then looks every millisecond until
// its window is complete. Looking all along would load the same window server
// that the program is busy with. Returns the window and the time it was complete.
HWND WaitUntilComplete(const Started& process, double start, double& complete) {
    WaitForInputIdle(process.Handle(), 20000);
    while (NowMs() < start + 20000) {
        if (!process.Running()) Fail(L"the program ended before its window was complete", L"");
        if (HWND form = CompleteForm(process.Id())) {
            complete = NowMs() - start;
            return form;
        }
        Sleep(1);  // between two looks at the window, which is the evidence
    }
    Fail(L"the window was not complete within 20 s", L"");
}

double TimeOneStart(const std::wstring& exe) {
    double complete = 0;
    const double start = NowMs();
    Started process(exe);
    HWND form = WaitUntilComplete(process, start, complete);
    process.Close(form);
    return complete;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::wstring FileName(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

double PrintSeries(const std::wstring& exe, const std::vector<double>& times) {
    const double median = Median(times);
    std::wprintf(L"%-22ls median %7.1f ms  (min %.1f, max %.1f)\n", FileName(exe).c_str(), median,
                 *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
    return median;
}

int Compare(const std::wstring& a, const std::wstring& b, int pairs) {
    std::vector<double> first, second;
    TimeOneStart(a);  // warm-up: loaders, fonts and libraries into the caches
    TimeOneStart(b);
    for (int i = 0; i < pairs; ++i) {
        // Alternating order, so that neither program always runs right after the other.
        if (i % 2 == 0) {
            first.push_back(TimeOneStart(a));
            second.push_back(TimeOneStart(b));
        } else {
            second.push_back(TimeOneStart(b));
            first.push_back(TimeOneStart(a));
        }
    }
    std::wprintf(L"start-up to a complete window, %d alternating pairs (ms after CreateProcess):\n", pairs);
    const double ratio = PrintSeries(a, first) / PrintSeries(b, second);
    std::wprintf(L"ratio %ls / %ls = %.3f\n", FileName(a).c_str(), FileName(b).c_str(), ratio);
    return 0;
}

// ---- the window tree, to compare what two programs create ----

void PrintWindow(HWND window, int depth) {
    wchar_t className[128] = {}, text[256] = {};
    GetClassNameW(window, className, 128);
    // GetWindowText would not ask a window of another process for the text it keeps itself.
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &copied);
    RECT rect{};
    GetWindowRect(window, &rect);
    if (HWND parent = GetParent(window); parent && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
    std::wprintf(L"%*ls%ls \"%ls\" id=%lld style=%08lx ex=%08lx at %ld,%ld size %ldx%ld%ls\n", depth * 2, L"",
                 className, text, static_cast<long long>(GetWindowLongPtrW(window, GWLP_ID)),
                 static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
                 static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)), rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top, IsWindowVisible(window) ? L"" : L" hidden");
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        PrintWindow(child, depth + 1);
    }
}

BOOL CALLBACK PrintTopLevel(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(processId)) PrintWindow(window, 0);
    return TRUE;
}

int List(const std::wstring& exe) {
    double complete = 0;
    Started process(exe);
    HWND form = WaitUntilComplete(process, NowMs(), complete);
    Sleep(500);  // let anything created after the first paint appear too
    EnumWindows(PrintTopLevel, static_cast<LPARAM>(process.Id()));
    process.Close(form);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"--list") == 0) return List(argv[2]);
    if (argc == 3 || argc == 4) {
        const int pairs = argc == 4 ? _wtoi(argv[3]) : 31;
        if (pairs < 1) Fail(L"the number of pairs must be at least 1", argv[3]);
        return Compare(argv[1], argv[2], pairs);
    }
    std::fwprintf(stderr, L"usage: startup_driver <program A> <program B> [pairs]\n"
                          L"       startup_driver --list <program>\n");
    return 2;
}
