// Keyboard and mouse input through the system's input queue (SendInput), after
// bringing the target's top-level window to the front, and the clipboard's text.
// Every send is checked: events the system did not take, or a foreground that
// cannot be had, throw std::runtime_error saying which and why.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "winread/settle.h"  // Settle: what input is followed by

namespace winread {

// Makes the window's top-level window the foreground window; throws, naming the
// window that keeps the foreground and its program, when it does not become it.
void BringToFront(HWND window);
// What holds the foreground now: its class, caption and program, for messages.
std::string ForegroundDescription();

// Events, built here and given in one batch by Send.
INPUT KeyEvent(WORD vk, bool up);  // navigation keys flagged as extended keys
// A mouse event; with MOUSEEVENTF_ABSOLUTE it goes to the screen point given.
INPUT MouseEvent(DWORD flags, POINT screen = {0, 0}, int wheel = 0);
INPUT MoveEvent(POINT screen);  // absolute
// One key, pressed and let go, with the modifiers held around it.
void AddKey(std::vector<INPUT>& events, WORD vk, std::initializer_list<WORD> held = {});
// All down in order, up in reverse.
void AddChord(std::vector<INPUT>& events, std::initializer_list<WORD> keys);
void AddClick(std::vector<INPUT>& events, POINT screen);
// Characters as typed text, whatever the keyboard layout.
void AddText(std::vector<INPUT>& events, const std::wstring& text);

// Gives the events to the input queue; throws when the system takes fewer than all
// ("input not delivered: SendInput took N of M events (error E)").
void Send(const std::vector<INPUT>& events);
// Sends the events, then waits until the effect holds; throws, naming what was
// sent (what) and the effect that did not come, when it does not come in time.
void SendAndWait(const std::vector<INPUT>& events, const std::string& what, const std::function<bool()>& effect,
                 const std::string& effectName, DWORD timeoutMs = 3000);

void KeyDown(WORD vk);
void KeyUp(WORD vk);
void PressKey(WORD vk);                            // down and up
void PressChord(std::initializer_list<WORD> keys); // all down in order, up in reverse
void TypeText(const std::wstring& text);
// The pointer put on a screen point (SetCursorPos, then a move event), and the
// buttons or the wheel where it is.
void MoveCursor(POINT screen);
void MouseButton(DWORD flags);
void Wheel(int notches);
void Click(HWND window, POINT client, bool right = false);
void MouseDown(HWND window, POINT client);
void MouseUp(HWND window, POINT client);

bool SetClipboardText(const std::wstring& text);
// The clipboard's Unicode text, or "(no text)".
std::wstring ClipboardText();

}  // namespace winread
