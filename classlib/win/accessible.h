// Accessibility clients (MSAA) and the library's own windows: the form, panel,
// group box, tab sheet and string grid answer WM_GETOBJECT for their client area
// with an object that also shows what has no window of its own (windowless
// controls, the grid's cells). Other windows are left to the system.
#pragma once

#include <windows.h>

class WindowPeer;

// True when the message was answered; result is then WM_GETOBJECT's result.
bool AnswerGetObject(WindowPeer& peer, WPARAM wParam, LPARAM lParam, LRESULT& result);
