// Real input for the in-process storm tests: keys, clicks and typed text as
// SendInput events, and the screen rectangles they aim at.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "winread/windows.h"

// Sends the events; "" when the system took them all, else what it did not take.
std::string Send(std::vector<INPUT> inputs);

INPUT Mouse(DWORD flags, POINT screen = {0, 0}, int wheel = 0);
INPUT MoveTo(POINT screen);
INPUT Key(WORD vk, bool up);
// One key with the modifiers held around it.
void AddKey(std::vector<INPUT>& inputs, WORD vk, std::initializer_list<WORD> held = {});
void AddClick(std::vector<INPUT>& inputs, POINT at);
// Characters as typed text, whatever the keyboard layout.
void AddText(std::vector<INPUT>& inputs, const std::wstring& text);

using winread::ClientRectOnScreen;
using winread::ScreenRect;
POINT Center(const RECT& rect);
