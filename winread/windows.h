// Reading the windows of another process: class, text, place, the window tree, the
// focused window, and a program's top-level windows. Shared by the end-to-end tests
// and the inspector.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "winread/reading.h"

namespace winread {

struct WindowInfo {
    HWND handle = nullptr;
    std::wstring className;
    std::wstring text;
    RECT rect{};        // in the parent's client coordinates (screen for top-level windows)
    LONG style = 0;
    bool visible = false;
    bool enabled = false;
    std::vector<WindowInfo> children;
};

// A text for an error message: ASCII as it is, every other character as '?'.
std::string AsciiOf(const std::wstring& text);

std::wstring ClassOf(HWND window);
// WM_GETTEXT through a timeout, so that a hung program does not hang the reader;
// unreadable, with the reason, for a window that is gone or does not answer.
Reading<std::wstring> TextOf(HWND window);
// The text in quotes, or why it is unreadable: for messages.
std::string QuotedText(HWND window);
RECT RectInParent(HWND window);
// The message's result, sent through a timeout of 5 s; unreadable, naming the
// message (name), when the window is gone or does not answer.
Reading<LRESULT> Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* name);
// The window's rectangle, and its client area's, on the screen.
RECT ScreenRect(HWND window);
RECT ClientRectOnScreen(HWND window);
WindowInfo ReadWindowTree(HWND root);
// Depth-first search of the direct and indirect children.
HWND FindDescendant(HWND root, const std::wstring& className, const std::wstring& text = L"*");
// The first direct child with that window class.
HWND ChildOfClass(HWND parent, const wchar_t* className);
// The direct children, first to last.
std::vector<HWND> ChildrenOf(HWND parent);

// The top-level windows of a process.
std::vector<HWND> TopLevelWindowsOf(DWORD processId, bool visibleOnly = true);

// Polls until the condition holds, for at most the given time: input is handled
// asynchronously, and a loaded machine may take its time.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 2000);
// The window with the keyboard focus in the thread that owns the given window.
HWND FocusedWindow(HWND anyWindowOfThread);

}  // namespace winread
