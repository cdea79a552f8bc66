/*
 * Builds keyboard and mouse events, sends them through SendInput and checks that they had their
 * effect; it also sets and reads the clipboard text. The Add functions append to a list for one
 * Send, while PressKey, PressChord, TypeText and the mouse helpers send event by event. Input adds
 * proof: Give checks the foreground around each step and waits for the step's effect, steps
 * without an effect gather in unproved_ until a later one is proved, and RequireProved throws if
 * some remain.
 */
#include "winread/input.h"

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "winread/held.h"
#include "winread/process.h"
#include "winread/windows.h"

namespace winread {

namespace {

// Fifty tries with 20 ms pauses make up the 1 s that ClipboardText's message names. After true the
// caller has to call CloseClipboard.
bool OpenClipboardPatiently() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(20);  // another program holds the clipboard; nothing says when it lets go
    }
    return false;
}

}  // namespace

std::string ForegroundDescription() {
    HWND foreground = GetForegroundWindow();
    if (!foreground) return "no window";
    DWORD processId = 0;
    GetWindowThreadProcessId(foreground, &processId);
    std::string program = "process " + std::to_string(processId);
    // Tested before KernelHandle, which throws on null: this text goes into other error messages,
    // so a process that cannot be opened just leaves its number.
    if (HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)) {
        const Held<HANDLE> process = KernelHandle(opened, "OpenProcess");
        const std::wstring path = ImagePathOf(process.Get()).value.value_or(L"");  // for the message only
        // Keeps what follows the last separator. Without a separator, npos + 1 wraps to 0 and the
        // whole path stays.
        if (!path.empty()) program += " (" + AsciiOf(path.substr(path.find_last_of(L"\\/") + 1)) + ")";
    }
    return "window " + AsciiOf(ClassOf(foreground)) + " " + QuotedText(foreground) + " of " + program;
}

void BringToFront(HWND window) {
    // The foreground window is a top-level one, so a child is replaced by its root; otherwise the
    // comparison below could not succeed.
    HWND top = GetAncestor(window, GA_ROOT);
    if (!top) throw std::runtime_error("cannot bring a window to the front: it is gone");
    // A program is given the foreground asynchronously; asked again while it waits.
    const bool obtained = WaitUntil(
        [&] {
            if (GetForegroundWindow() == top) return true;
            SetForegroundWindow(top);
            SetActiveWindow(top);
            return GetForegroundWindow() == top;
        },
        3000);
    if (!obtained)
        throw std::runtime_error("the window " + AsciiOf(ClassOf(top)) + " " + QuotedText(top) +
                                 " cannot be brought to the front: after 3 s the foreground is still " +
                                 ForegroundDescription());
}

INPUT KeyEvent(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (vk) {
        // These keys share scan codes with the numeric keypad, and the extended flag tells the two
        // apart; without it the left arrow could be taken for keypad 4.
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
        case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE:
            input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default:
            break;
    }
    return input;
}

INPUT MouseEvent(DWORD flags, POINT screen, int wheel) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    // Absolute positions run from 0 to 65535 across the primary screen, hence the - 1: on a width
    // of 1920, x = 1919 gives exactly 65535. Without the flag the point is ignored and the
    // movement stays 0,0.
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    input.mi.mouseData = static_cast<DWORD>(wheel);
    return input;
}

INPUT MoveEvent(POINT screen) { return MouseEvent(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen); }

// Modifiers are released in reverse, after the key: with Ctrl and Shift held, the order is Ctrl
// down, Shift down, key down, key up, Shift up, Ctrl up.
void AddKey(std::vector<INPUT>& events, WORD vk, std::initializer_list<WORD> held) {
    for (WORD modifier : held) events.push_back(KeyEvent(modifier, false));
    events.push_back(KeyEvent(vk, false));
    events.push_back(KeyEvent(vk, true));
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) events.push_back(KeyEvent(*it, true));
}

void AddChord(std::vector<INPUT>& events, std::initializer_list<WORD> keys) {
    for (WORD vk : keys) events.push_back(KeyEvent(vk, false));
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) events.push_back(KeyEvent(*it, true));
}

void AddClick(std::vector<INPUT>& events, POINT screen) {
    events.push_back(MoveEvent(screen));
    events.push_back(MouseEvent(MOUSEEVENTF_LEFTDOWN));
    events.push_back(MouseEvent(MOUSEEVENTF_LEFTUP));
}

// Sends UTF-16 units instead of keys, so wVk stays 0 and the keyboard layout plays no part. A
// character outside the basic plane is two units and gives four events.
void AddText(std::vector<INPUT>& events, const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        events.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        events.push_back(input);
    }
}

void Send(const std::vector<INPUT>& events) {
    if (events.empty()) return;
    // SendInput takes a non-const pointer, so it gets a copy.
    std::vector<INPUT> copy(events);
    const UINT taken = SendInput(static_cast<UINT>(copy.size()), copy.data(), sizeof(INPUT));
    // A partial count is an error too; the events already taken are not withdrawn.
    if (taken != copy.size())
        throw std::runtime_error("input not delivered: SendInput took " + std::to_string(taken) + " of " +
                                 std::to_string(copy.size()) + " events (" + SystemError(GetLastError()) + ")");
}

// The effect is first polled after sending, so one that already holds satisfies the wait at once;
// Give refuses that case.
void SendAndWait(const std::vector<INPUT>& events, const std::string& what, const std::function<bool()>& effect,
                 const std::string& effectName, DWORD timeoutMs) {
    Send(events);
    if (!WaitUntil(effect, timeoutMs))
        throw std::runtime_error(what + " was sent, but " + effectName + " did not follow within " +
                                 std::to_string(timeoutMs) + " ms (the foreground: " + ForegroundDescription() + ")");
}

// Keeps the process rather than the window, so another window of the same program, such as a
// dialog, also counts as having the foreground.
Input::Input(HWND window, std::function<void()> settle) : window_(window), settle_(std::move(settle)) {
    GetWindowThreadProcessId(window, &processId_);
}

void Input::RequireForeground(const std::string& when) const {
    DWORD front = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &front);
    // An unknown process id of 0 is refused explicitly; otherwise it would match the 0 left in
    // front when there is no foreground window.
    if (front != processId_ || !processId_)
        throw std::runtime_error(when + " the program did not have the foreground: " + ForegroundDescription() +
                                 " had it");
}

void Input::Give(const Step& step, DWORD timeoutMs) {
    RequireForeground("before " + step.what + " was sent,");
    // The effect has to be false beforehand: a step meant to open a dialog proves nothing if that
    // dialog is already open.
    if (step.effect && step.effect())
        throw std::runtime_error(step.what + ": " + step.proof + " held before it was sent, so it would prove nothing");
    Send(step.events);
    if (step.effect) {
        if (!WaitUntil(step.effect, timeoutMs))
            throw std::runtime_error(step.what + " was sent, but " + step.proof + " did not follow within " +
                                     std::to_string(timeoutMs) + " ms (the foreground: " + ForegroundDescription() + ")");
        // An effect that follows is taken as proof of the earlier steps as well, since they were
        // sent before this one.
        unproved_.clear();
    } else {
        unproved_.push_back(step.what);
    }
    // Runs before the last check, so a loss of the foreground while settling is noticed as well.
    if (settle_) settle_();
    RequireForeground("after " + step.what + " was sent,");
}

// Meant for after the last step, as a later step with an effect can still clear the list.
void Input::RequireProved() const {
    if (unproved_.empty()) return;
    std::string steps;
    for (const std::string& what : unproved_) steps += (steps.empty() ? "" : ", ") + what;
    throw std::runtime_error(steps + " sent with no later step to prove that they arrived");
}

void KeyDown(WORD vk) { Send({KeyEvent(vk, false)}); }
void KeyUp(WORD vk) { Send({KeyEvent(vk, true)}); }

void PressKey(WORD vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void PressChord(std::initializer_list<WORD> keys) {
    for (WORD vk : keys) KeyDown(vk);
    for (auto it = keys.end(); it != keys.begin();) KeyUp(*--it);
}

void TypeText(const std::wstring& text) {
    std::vector<INPUT> events;
    AddText(events, text);
    // Each event is its own SendInput call, so other input can fall between them; a list sent with
    // one Send is not interspersed.
    for (const INPUT& event : events) Send({event});
}

void MoveCursor(POINT screen) {
    if (!SetCursorPos(screen.x, screen.y))
        throw std::runtime_error("SetCursorPos(" + std::to_string(screen.x) + ", " + std::to_string(screen.y) +
                                 ") failed (" + SystemError(GetLastError()) + ")");
    // A relative move of 0,0 leaves the cursor where SetCursorPos put it but adds a mouse event to
    // the input stream.
    Send({MouseEvent(MOUSEEVENTF_MOVE)});
}

void MouseButton(DWORD flags) { Send({MouseEvent(flags)}); }

// Negative notches turn the wheel backwards: -2 gives -240, carried through the unsigned mouseData
// field by the cast in MouseEvent.
void Wheel(int notches) { Send({MouseEvent(MOUSEEVENTF_WHEEL, POINT{0, 0}, notches * WHEEL_DELTA)}); }

namespace {

// The button event carries no position and acts where the cursor is, so the cursor has to be
// placed first. client is a copy, so converting it leaves the caller's point alone.
void MouseAt(HWND window, POINT client, DWORD flags) {
    if (!ClientToScreen(window, &client)) throw std::runtime_error("ClientToScreen failed: the window is gone");
    if (!SetCursorPos(client.x, client.y))
        throw std::runtime_error("SetCursorPos(" + std::to_string(client.x) + ", " + std::to_string(client.y) +
                                 ") failed (" + SystemError(GetLastError()) + ")");
    Send({MouseEvent(flags)});
}

}  // namespace

void MouseDown(HWND window, POINT client) { MouseAt(window, client, MOUSEEVENTF_LEFTDOWN); }
void MouseUp(HWND window, POINT client) { MouseAt(window, client, MOUSEEVENTF_LEFTUP); }

// The point is converted again for the release, so if the press moves the window, the release
// follows its client area.
void Click(HWND window, POINT client, bool right) {
    MouseAt(window, client, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    MouseAt(window, client, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

bool SetClipboardText(const std::wstring& text) {
    if (!OpenClipboardPatiently()) return false;
    EmptyClipboard();
    // Includes the terminating null that CF_UNICODETEXT requires: "abc" takes 4 units, 8 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = memory ? GlobalLock(memory) : nullptr;
    if (!target) {
        if (memory) GlobalFree(memory);
        CloseClipboard();
        return false;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);
    const bool done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    // After success the system owns the memory and it must not be freed here; after a failure it
    // is still ours.
    if (!done) GlobalFree(memory);
    CloseClipboard();
    return done;
}

Reading<std::wstring> ClipboardText() {
    if (!OpenClipboardPatiently())
        return NotRead<std::wstring>("the clipboard stayed open in another program for 1 s (" +
                                     SystemError(GetLastError()) + ")");
    Reading<std::wstring> text = NotRead<std::wstring>("the clipboard holds no text");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copies up to the first null while the memory is locked. The handle belongs to the
            // clipboard, so it is not freed, and the copy has to be made before CloseClipboard.
            text = Got(std::wstring(chars));
            GlobalUnlock(data);
        } else {
            text = NotRead<std::wstring>("the clipboard's text cannot be locked (" + SystemError(GetLastError()) + ")");
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace winread
