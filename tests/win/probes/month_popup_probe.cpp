// The platform alone, without the class library: a month calendar of the common
// controls, whose title month is clicked with real input. The control opens its
// menu of months as a modal popup menu; it is closed as the storm test's watchdog
// closes a loop (three Escapes and a button release, from another thread). Prints the
// menus and GDI objects the process holds after each round: under Wine 8 each round
// leaves one menu more.
//   wine month_popup_probe.exe [rounds]
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/win/loading/gui_counts.h"

namespace {

void Pump() {
    for (int i = 0; i < 10; ++i) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);  // the loop turns in this thread: the display's events come in between
    }
}

INPUT MouseAt(DWORD flags, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    return input;
}

// A point of the title's month name, found with the control's own hit test.
bool TitleMonth(HWND calendar, POINT& found) {
    RECT client{};
    GetClientRect(calendar, &client);
    for (int y = 0; y < client.bottom / 3; y += 2) {
        for (int x = 0; x < client.right; x += 2) {
            MCHITTESTINFO hit{};
            hit.cbSize = sizeof hit;
            hit.pt = POINT{x, y};
            if (SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == MCHT_TITLEMONTH) {
                found = POINT{x, y};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"month_popup_probe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"month_popup_probe", L"month popup", WS_OVERLAPPEDWINDOW, 100, 100, 300, 250,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    HWND calendar = CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 191, 154, window, nullptr,
                                    windowClass.hInstance, nullptr);
    if (!window || !calendar) {
        std::printf("the window or the calendar could not be made (error %lu)\n", GetLastError());
        return 2;
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    Pump();
    POINT title{};
    if (!TitleMonth(calendar, title)) {
        std::printf("the calendar's hit test finds no title month\n");
        return 2;
    }
    ClientToScreen(calendar, &title);
    std::printf("start: %s\n", CountGuiObjects().Describe().c_str());
    for (int round = 1; round <= rounds; ++round) {
        std::thread closer([] {
            Sleep(1500);  // a user's pause: the popup's own loop holds the main thread meanwhile
            INPUT keys[7] = {};
            for (int n = 0; n < 6; ++n) {
                keys[n].type = INPUT_KEYBOARD;
                keys[n].ki.wVk = VK_ESCAPE;
                keys[n].ki.dwFlags = n % 2 ? KEYEVENTF_KEYUP : 0;
            }
            keys[6] = MouseAt(MOUSEEVENTF_LEFTUP, POINT{0, 0});
            SendInput(7, keys, sizeof(INPUT));
        });
        INPUT click[] = {MouseAt(0, title), MouseAt(MOUSEEVENTF_LEFTDOWN, title), MouseAt(MOUSEEVENTF_LEFTUP, title)};
        SendInput(3, click, sizeof(INPUT));
        Pump();  // the click opens the popup menu inside this
        closer.join();
        Pump();
        std::printf("after round %d: %s\n", round, CountGuiObjects().Describe().c_str());
    }
    DestroyWindow(window);
    return 0;
}
