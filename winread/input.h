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

#include "winread/reading.h"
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

// One step of input for a program, and what proves that it arrived.
struct Step {
    std::string what;  // "Ctrl+Z", for messages
    std::vector<INPUT> events;
    // What shows that the step arrived, named for messages ("the selection 0..5
    // becoming 5..5"); none for a step whose outcome may be no change, which a later
    // step with a proof must then follow.
    std::string proof;
    std::function<bool()> effect;
};

// The one way input goes to a program when what it does is a verdict: each step
// is given only while the program holds the foreground, and it must still hold it
// after; a step with a proof must show its effect in time; a step without one is
// proved by the next step that has one (input arrives in order). Give throws
// std::runtime_error naming the step and what failed: the foreground (and who has it),
// events the system did not take, or the proof that did not follow.
class Input {
public:
    // settle runs after each step (the program catching up with it).
    Input(HWND window, std::function<void()> settle);
    void Give(const Step& step, DWORD timeoutMs = 3000);
    // Throws, naming the steps, when some were given that no later step proved:
    // a sequence must end with a step whose effect is certain.
    void RequireProved() const;

private:
    void RequireForeground(const std::string& when) const;

    HWND window_;
    DWORD processId_ = 0;
    std::function<void()> settle_;
    std::vector<std::string> unproved_;
};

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
// The clipboard's Unicode text; unreadable, with the reason, when another program
// keeps the clipboard open or it holds no text.
Reading<std::wstring> ClipboardText();

}  // namespace winread
