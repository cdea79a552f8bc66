/*
 * Builds INPUT records and hands them to the system as one batch. The Add functions only append to
 * the caller's vector, and nothing happens until Send. Button and wheel events carry no position
 * of their own and act where the pointer stands, so a MoveTo has to come before them.
 */
#include "tests/win/frame/storm_input.h"

std::string Send(std::vector<INPUT> inputs) {
    if (inputs.empty()) return "";
    const UINT taken = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (taken == inputs.size()) return "";
    return "input not delivered: SendInput took " + std::to_string(taken) + " of " + std::to_string(inputs.size()) +
           " events (error " + std::to_string(GetLastError()) + ")\n";
}

INPUT Mouse(DWORD flags, POINT screen, int wheel) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        // Scales pixels 0 to width - 1 onto 0 to 65535: on a screen 1920 wide, 1919 gives 65535
        // and 960 gives 32785.
        input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    input.mi.mouseData = static_cast<DWORD>(wheel);
    return input;
}

INPUT MoveTo(POINT screen) { return Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen); }

INPUT Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void AddKey(std::vector<INPUT>& inputs, WORD vk, std::initializer_list<WORD> held) {
    for (WORD modifier : held) inputs.push_back(Key(modifier, false));
    inputs.push_back(Key(vk, false));
    inputs.push_back(Key(vk, true));
    // Released in reverse, so Ctrl+Shift goes down as Ctrl, Shift and comes up as Shift, Ctrl; a
    // missing release would leave the modifier held for later events.
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) inputs.push_back(Key(*it, true));
}

void AddClick(std::vector<INPUT>& inputs, POINT at) {
    inputs.push_back(MoveTo(at));
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTUP));
}

void AddText(std::vector<INPUT>& inputs, const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the scan code field carries the UTF-16 unit and wVk stays 0.
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
}

POINT Center(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
