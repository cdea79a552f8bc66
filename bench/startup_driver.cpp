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
#include <vector>

namespace {

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

[[noreturn]] void Fail(const wchar_t* what, const std::wstring& detail) {
    std::fwprintf(stderr, L"startup_driver: %ls: %ls (error %lu)\n", what, detail.c_str(), GetLastError());
    std::exit(2);
}

struct FindForm {
    DWORD processId;
    HWND form = nullptr;    // the window captioned "Form1", visible or not
    bool anyWindow = false; // any top-level window of the process
};

BOOL CALLBACK CheckTopLevel(HWND window, LPARAM param) {
    auto* find = reinterpret_cast<FindForm*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != find->processId) return TRUE;
    find->anyWindow = true;
    wchar_t text[16] = {};
    GetWindowTextW(window, text, 16);
    if (std::wcscmp(text, L"Form1") == 0) {
        find->form = window;
        return FALSE;
    }
    return TRUE;
}

// The moments of one start, in milliseconds after CreateProcess was called.
struct StartTimes {
    double firstWindow = 0;  // some top-level window of the process exists
    double formCreated = 0;  // the main window exists
    double formShown = 0;    // visible with its menu bar
    double complete = 0;     // and the list view answers with three items
};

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
    bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    // Closes the main window as a user would and waits for the process to end.
    void Close(HWND form) const {
        PostMessageW(form, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0) Fail(L"no exit after WM_CLOSE", L"");
    }

private:
    PROCESS_INFORMATION info_{};
};

int ListItemCount(HWND form) {
    HWND list = FindWindowExW(form, nullptr, WC_LISTVIEWW, nullptr);
    if (!list) return -1;
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count)) return -1;
    return static_cast<int>(count);
}

// Starts the program and polls every millisecond until its window is complete.
HWND WaitUntilComplete(const Started& process, double start, StartTimes& times) {
    const double deadline = start + 20000;
    FindForm find{process.Id()};
    while (NowMs() < deadline) {
        if (!process.Running()) Fail(L"the program ended before its window was complete", L"");
        find.form = nullptr;
        EnumWindows(CheckTopLevel, reinterpret_cast<LPARAM>(&find));
        const double now = NowMs() - start;
        if (find.anyWindow && times.firstWindow == 0) times.firstWindow = now;
        if (find.form) {
            if (times.formCreated == 0) times.formCreated = now;
            if (IsWindowVisible(find.form) && GetMenu(find.form)) {
                if (times.formShown == 0) times.formShown = now;
                if (ListItemCount(find.form) == 3) {
                    times.complete = NowMs() - start;
                    return find.form;
                }
            }
        }
        Sleep(1);
    }
    Fail(L"the window was not complete within 20 s", L"");
}

StartTimes TimeOneStart(const std::wstring& exe) {
    StartTimes times;
    const double start = NowMs();
    Started process(exe);
    HWND form = WaitUntilComplete(process, start, times);
    process.Close(form);
    return times;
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

struct Series {
    std::wstring exe;
    std::vector<StartTimes> runs;

    std::vector<double> Column(double StartTimes::*field) const {
        std::vector<double> values;
        for (const StartTimes& t : runs) values.push_back(t.*field);
        return values;
    }
    void Print() const {
        std::vector<double> complete = Column(&StartTimes::complete);
        std::wprintf(L"%-20ls median %7.1f ms  (min %.1f, max %.1f)   first window %.1f, main window %.1f, "
                     L"shown %.1f\n",
                     FileName(exe).c_str(), Median(complete), *std::min_element(complete.begin(), complete.end()),
                     *std::max_element(complete.begin(), complete.end()), Median(Column(&StartTimes::firstWindow)),
                     Median(Column(&StartTimes::formCreated)), Median(Column(&StartTimes::formShown)));
    }
};

int Compare(const std::wstring& a, const std::wstring& b, int pairs) {
    Series first{a, {}}, second{b, {}};
    TimeOneStart(a);  // warm-up: loaders, fonts and libraries into the caches
    TimeOneStart(b);
    for (int i = 0; i < pairs; ++i) {
        // Alternating order, so that neither program always runs right after the other.
        if (i % 2 == 0) {
            first.runs.push_back(TimeOneStart(a));
            second.runs.push_back(TimeOneStart(b));
        } else {
            second.runs.push_back(TimeOneStart(b));
            first.runs.push_back(TimeOneStart(a));
        }
    }
    std::wprintf(L"start-up to a complete window, %d alternating pairs (times in ms after CreateProcess):\n", pairs);
    first.Print();
    second.Print();
    const double ratio = Median(first.Column(&StartTimes::complete)) / Median(second.Column(&StartTimes::complete));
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
    StartTimes times;
    Started process(exe);
    HWND form = WaitUntilComplete(process, NowMs(), times);
    Sleep(500);  // let anything created after the first paint appear too
    EnumWindows(PrintTopLevel, static_cast<LPARAM>(process.Id()));
    process.Close(form);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"--list") == 0) return List(argv[2]);
    if (argc == 3 || argc == 4) {
        const int pairs = argc == 4 ? _wtoi(argv[3]) : 15;
        if (pairs < 1) Fail(L"the number of pairs must be at least 1", argv[3]);
        return Compare(argv[1], argv[2], pairs);
    }
    std::fwprintf(stderr, L"usage: startup_driver <program A> <program B> [pairs]\n"
                          L"       startup_driver --list <program>\n");
    return 2;
}
