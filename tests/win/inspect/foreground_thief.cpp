// A planted fault for checks of input: a second program whose topmost window takes
// the foreground back every 10 ms, and which swallows every key on its way to any
// program (a low-level keyboard hook), so that keys meant for another program are
// lost for certain: the foreground alone was taken back too late now and then, and
// keys got through. Runs for the seconds given (default 600), or until it is ended.
// With "keys" after the seconds it only swallows keys, a small window that never
// takes the foreground: the program keeps the foreground and its keys are lost.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace {

constexpr UINT_PTR kTimer = 1;

LRESULT CALLBACK ThiefProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimer) {
        SetForegroundWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK SwallowKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const int seconds = commandLine && *commandLine ? _wtoi(commandLine) : 600;
    const bool keysOnly = commandLine && std::wcsstr(commandLine, L"keys");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ThiefProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"TamarinForegroundThief";
    if (!RegisterClassW(&windowClass)) return 2;
    // The hook first: once the window shows, keys are swallowed.
    if (!SetWindowsHookExW(WH_KEYBOARD_LL, SwallowKeys, instance, 0)) return 4;
    HWND window = keysOnly ? CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, windowClass.lpszClassName,
                                             L"key swallower", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr)
                           : CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"foreground thief",
                                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 160, 80, nullptr, nullptr,
                                             instance, nullptr);
    if (!window) return 3;
    if (keysOnly) ShowWindow(window, SW_SHOWNOACTIVATE);
    else SetTimer(window, kTimer, 10, nullptr);
    SetTimer(window, kTimer + 1, static_cast<UINT>(seconds) * 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.wParam == kTimer + 1) break;
        DispatchMessageW(&message);
    }
    return 0;
}
