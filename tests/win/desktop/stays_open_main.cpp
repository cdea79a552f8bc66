// A faulty variant of the program: its main window ignores every way to close it
// (the close box, Alt+F4, a window manager's close), so the process runs on. The
// inspector must report that its exit code fact fails, whichever way it closed.
#include <windows.h>

#include "app/entry.h"
#include "classlib/win/application.h"
#include "forms/Unit1.h"

namespace {

WNDPROC formProcedure = nullptr;

LRESULT CALLBACK IgnoringClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) return 0;
    return CallWindowProcW(formProcedure, window, message, wParam, lParam);
}

BOOL CALLBACK SubclassForm(HWND window, LPARAM) {
    wchar_t text[8] = {};
    GetWindowTextW(window, text, 8);
    if (lstrcmpW(text, L"Form1") != 0) return TRUE;
    formProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(IgnoringClose)));
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return EntryRoutine([] {
        Application->CreateForm(Form1);
        EnumThreadWindows(GetCurrentThreadId(), SubclassForm, 0);
    });
}
