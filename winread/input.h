// Keyboard and mouse input through the system's input queue (SendInput), after
// bringing the target's top-level window to the front, and the clipboard's text.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace winread {

void BringToFront(HWND window);
void KeyDown(WORD vk);
void KeyUp(WORD vk);
void PressKey(WORD vk);                            // down and up
void PressChord(std::initializer_list<WORD> keys); // all down in order, up in reverse
void TypeText(const std::wstring& text);
void Click(HWND window, POINT client, bool right = false);
void MouseDown(HWND window, POINT client);
void MouseUp(HWND window, POINT client);
// Lets the target handle what was sent: waits until its input queue is idle.
void Settle(HANDLE process, DWORD extraMs = 50);

bool SetClipboardText(const std::wstring& text);
// The clipboard's Unicode text, or "(no text)".
std::wstring ClipboardText();

}  // namespace winread
