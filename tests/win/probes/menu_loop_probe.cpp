// Starts a program, sets its frame's size and gives it batches of real input, each
// batch in one SendInput call as the storm test gives an event; then says, for 5 s,
// whether the program's thread is still in a menu loop, a sizing loop or holds the
// mouse capture. Run it on Tamarin1.exe and on the hand-written raw_form.exe, which
// open their windows at the same place with the same menu bar: a loop left in both
// is the platform's. (Under Wine another process cannot ask where a menu title is,
// so points are given: the storm's failure message names them.)
//   wine menu_loop_probe.exe PROGRAM WIDTHxHEIGHT ACTION... [then ACTION...]...
// An ACTION is X,Y (a left click there, on the screen), c:X,Y (a left click there in
// the window's client area) or a key: Up, Down, Left, Right, Return or Escape. "then"
// ends a batch. At the end it closes what is open as the storm's watchdog does (three
// Escapes and a button release). Ends with 0 when no loop was left, 1 when one was,
// 2 when the probe could not run.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Found {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == found->process && IsWindowVisible(window) && GetMenu(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

INPUT MouseAt(DWORD flags, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    return input;
}

void AddKey(std::vector<INPUT>& inputs, WORD vk) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = vk;
    inputs.push_back(key);
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(key);
}

WORD KeyNamed(const wchar_t* name) {
    const struct {
        const wchar_t* name;
        WORD vk;
    } keys[] = {{L"Up", VK_UP}, {L"Down", VK_DOWN}, {L"Left", VK_LEFT}, {L"Right", VK_RIGHT},
                {L"Return", VK_RETURN}, {L"Escape", VK_ESCAPE}};
    for (const auto& key : keys)
        if (std::wcscmp(name, key.name) == 0) return key.vk;
    return 0;
}

// The loop that holds the thread, or "" when none does.
std::string LoopOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(thread, &info)) return "(GetGUIThreadInfo failed: " + std::to_string(GetLastError()) + ")";
    if (info.flags & GUI_INMOVESIZE) return "a sizing or moving loop";
    if (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) return "a menu loop";
    if (info.hwndCapture) return "the mouse capture";
    return "";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: menu_loop_probe PROGRAM WIDTHxHEIGHT ACTION... [then ACTION...]...\n");
        return 2;
    }
    SIZE frame{};
    if (swscanf(argv[2], L"%ldx%ld", &frame.cx, &frame.cy) != 2) {
        std::fprintf(stderr, "menu_loop_probe: %ls is not a size WIDTHxHEIGHT\n", argv[2]);
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        POINT at{};
        if (std::wcscmp(argv[i], L"then") != 0 && swscanf(argv[i], L"%ld,%ld", &at.x, &at.y) != 2 &&
            swscanf(argv[i], L"c:%ld,%ld", &at.x, &at.y) != 2 && !KeyNamed(argv[i])) {
            std::fprintf(stderr, "menu_loop_probe: %ls is neither a point X,Y or c:X,Y nor a key\n", argv[i]);
            return 2;
        }
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "menu_loop_probe: cannot start %ls (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    WaitForInputIdle(started.hProcess, 10000);
    Found found{started.dwProcessId, nullptr};
    for (int tries = 0; tries < 100 && !found.window; ++tries) {
        EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&found));
        if (!found.window) Sleep(100);  // the window shows in its own time, looked for again
    }
    int code = 2;
    if (!found.window) {
        std::fprintf(stderr, "menu_loop_probe: %ls shows no window with a menu bar\n", argv[1]);
    } else {
        SetWindowPos(found.window, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER);
        SetForegroundWindow(found.window);
        Sleep(500);  // the recorded input's pace: a pause before the first batch
        const DWORD thread = GetWindowThreadProcessId(found.window, nullptr);
        std::vector<std::vector<INPUT>> batches(1);
        for (int i = 3; i < argc; ++i) {
            POINT at{};
            if (std::wcscmp(argv[i], L"then") == 0) {
                batches.emplace_back();
                continue;
            }
            const bool inClient = swscanf(argv[i], L"c:%ld,%ld", &at.x, &at.y) == 2;
            if (inClient || swscanf(argv[i], L"%ld,%ld", &at.x, &at.y) == 2) {
                if (inClient) ClientToScreen(found.window, &at);
                for (DWORD flags : {DWORD{0}, DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}})
                    batches.back().push_back(MouseAt(flags, at));
            } else {
                AddKey(batches.back(), KeyNamed(argv[i]));
            }
        }
        UINT taken = 0, given = 0;
        for (std::vector<INPUT>& batch : batches) {
            taken += SendInput(static_cast<UINT>(batch.size()), batch.data(), sizeof(INPUT));
            given += static_cast<UINT>(batch.size());
            Sleep(500);  // replayed at the recorded pace, half a second between batches
        }
        std::string loop;
        for (int tenths = 0; tenths < 50; ++tenths) {
            Sleep(100);  // the loop is looked at every tenth of a second for 5 s
            loop = LoopOf(thread);
            if (loop.empty() && tenths >= 10) break;
        }
        std::printf("%ls: %u of %u input events taken; after them: %s\n", argv[1], taken, given,
                    loop.empty() ? "no loop" : (loop + " still waits").c_str());
        code = loop.empty() ? 0 : 1;
        std::vector<INPUT> escapes;
        for (int n = 0; n < 3; ++n) AddKey(escapes, VK_ESCAPE);
        escapes.push_back(MouseAt(MOUSEEVENTF_LEFTUP, POINT{0, 0}));  // as the storm's watchdog closes a loop
        SendInput(static_cast<UINT>(escapes.size()), escapes.data(), sizeof(INPUT));
        Sleep(300);  // as the storm's watchdog does: the loop ends before the window is asked to close
        PostMessageW(found.window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(started.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(started.hProcess, 3);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return code;
}
