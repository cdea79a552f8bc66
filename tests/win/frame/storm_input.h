// Real input for the in-process storm tests: the window reader's events, sent so
// that an event the system does not take fails the storm with what it took.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "winread/input.h"
#include "winread/windows.h"

// Sends the events; "" when the system took them all, else what it did not take.
std::string Send(const std::vector<INPUT>& inputs);

using winread::AddClick;
using winread::AddKey;
using winread::AddText;
using winread::KeyEvent;
using winread::MouseEvent;
using winread::MoveEvent;

using winread::ClientRectOnScreen;
using winread::ScreenRect;
POINT Center(const RECT& rect);
