/*
 * Imitates a user at the keyboard and mouse, and reads or replaces the clipboard's text. Keys go
 * to whichever window has the focus when they arrive, so the target has to be brought to the front
 * before they are sent. The input functions return nothing, so a caller learns of their effect
 * only by looking at the target.
 */
#include "winread/input.h"

#include <cstring>

namespace winread {

namespace {

INPUT KeyInput(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // These keys share their scan codes with the numeric keypad; the extended flag tells the two
    // apart.
    switch (vk) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
        case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE:
            input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default:
            break;
    }
    return input;
}

void Send(INPUT input) {
    SendInput(1, &input, sizeof input);
}

void MouseAt(HWND window, POINT client, DWORD flags) {
    ClientToScreen(window, &client);
    // The button event carries no coordinates and takes effect where the cursor is, so the cursor
    // has to be moved first.
    SetCursorPos(client.x, client.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    Send(input);
}

// Only one program can have the clipboard open at a time. Fifty tries 20 ms apart wait about a
// second for another one to close it.
bool OpenClipboardPatiently() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(20);
    }
    return false;
}

}  // namespace

void BringToFront(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    SetForegroundWindow(top);
    SetActiveWindow(top);
}

void KeyDown(WORD vk) { Send(KeyInput(vk, false)); }
void KeyUp(WORD vk) { Send(KeyInput(vk, true)); }

void PressKey(WORD vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void PressChord(std::initializer_list<WORD> keys) {
    for (WORD vk : keys) KeyDown(vk);
    for (auto it = keys.end(); it != keys.begin();) KeyUp(*--it);
}

void TypeText(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        // With the Unicode flag the scan field carries a UTF-16 unit, so the keyboard layout plays
        // no part. A character beyond 16 bits goes out as two units.
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        Send(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        Send(input);
    }
}

void MouseDown(HWND window, POINT client) { MouseAt(window, client, MOUSEEVENTF_LEFTDOWN); }
void MouseUp(HWND window, POINT client) { MouseAt(window, client, MOUSEEVENTF_LEFTUP); }

void Click(HWND window, POINT client, bool right) {
    MouseAt(window, client, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    MouseAt(window, client, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

void Settle(HANDLE process, DWORD extraMs) {
    Sleep(extraMs);
    WaitForInputIdle(process, 2000);
}

bool SetClipboardText(const std::wstring& text) {
    if (!OpenClipboardPatiently()) return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once this succeeds the system owns the memory, so it must not be freed here.
    const bool done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return done;
}

std::wstring ClipboardText() {
    if (!OpenClipboardPatiently()) return L"(clipboard busy)";
    std::wstring text = L"(no text)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The memory belongs to the clipboard, so the text is copied before the handle is unlocked
        // and the clipboard closed.
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

}  // namespace winread
