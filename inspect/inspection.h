// One inspection of a running Tamarin1: finds the window of every expected control,
// reads its facts and files them in the report.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "inspect/expectation.h"
#include "inspect/inprocess.h"
#include "inspect/report.h"

namespace inspect {

// The window found for each expected control, by control name.
using ControlWindows = std::map<std::string, HWND>;

// Compares the window, its children and the menu with the expectation, given what
// the reader library found inside the program; the sections "Accessibility",
// "Behaviour" and "Program" are left to their own steps.
ControlWindows InspectWindow(HANDLE process, HWND mainWindow, const std::vector<ExpectedControl>& expected,
                             const InProcessFacts& inside, const AccessibleTree& tree, Report& report);

// The expected control whose window is or contains the given window, or "".
std::string ControlNameOf(HWND window, const ControlWindows& windows);

}  // namespace inspect
