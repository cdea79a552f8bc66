// The platform alone, without the class library: a rich edit of RICHED32.DLL driven
// by real input. With the keys Return, Left, a letter, Delete the caret steps
// between the CR and the LF of the new paragraph break, the letter splits it, and
// the Delete makes the control copy a negative length over the heap: under Wine 8
// the process ends with an access violation. Prints the text and selection after
// each step and "survived" at the end.
//   wine richedit_gap_probe.exe
#include <windows.h>
#include <richedit.h>

#include <cstdio>
#include <string>
#include <vector>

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

void Press(WORD vk) {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = vk;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    Pump();
}

void Show(HWND edit, const char* step) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(edit, text.data(), length + 1);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::printf("%-8s selection %lu..%lu, text \"", step, start, end);
    for (int i = 0; i < length; ++i) {
        if (text[i] == L'\r') std::printf("\\r");
        else if (text[i] == L'\n') std::printf("\\n");
        else std::printf("%c", static_cast<char>(text[i]));
    }
    std::printf("\"\n");
    std::fflush(stdout);
}

}  // namespace

int main() {
    LoadLibraryW(L"RICHED32.DLL");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"richedit_gap_probe";
    RegisterClassW(&windowClass);
    HWND top = CreateWindowExW(0, windowClass.lpszClassName, L"probe", WS_POPUP | WS_VISIBLE, 100, 100, 300, 120,
                               nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"RICHEDIT", L"RichEdit1",
                                WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 10, 10, 121, 49,
                                top, nullptr, nullptr, nullptr);
    SetForegroundWindow(top);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 9, 9);
    Pump();
    Show(edit, "start");
    const struct {
        WORD key;
        const char* name;
    } steps[] = {{VK_RETURN, "Return"}, {VK_LEFT, "Left"}, {'X', "x"}, {VK_DELETE, "Delete"}};
    for (const auto& step : steps) {
        Press(step.key);
        Show(edit, step.name);
    }
    std::printf("survived\n");
    return 0;
}
