// With --behaviour: real keyboard and mouse input to the running program and what it
// did, for the behaviours listed in the expectation's "Behaviour" section. The input
// changes the window's state (focus, positions, the list's selection, the page).
#pragma once

#include <windows.h>

#include "inspect/expectation.h"
#include "inspect/inspection.h"
#include "inspect/report.h"

namespace inspect {

void CheckBehaviour(HANDLE process, HWND mainWindow, const ControlWindows& windows,
                    const ExpectedControl& expected, Report& report);

}  // namespace inspect
