// The "Accessibility" section: the accessible tree read from outside the program
// where the platform marshals it, else inside through the reader library, compared
// with the expected elements.
//   Name: the client object of the control's window;
//   Name/Element: a simple element of that window, matched in written order.
// Each value is "role | name | states | place", the place in the parent window's
// client area (none for the form), then " | action" where there is a default action.
#pragma once

#include <windows.h>

#include "inspect/access_tree.h"
#include "inspect/expectation.h"
#include "inspect/inprocess.h"
#include "inspect/inspection.h"
#include "inspect/report.h"

namespace inspect {

struct AccessibleReading {
    AccessibleTree tree;
    std::string how;  // from outside or inside, and why; or why not at all
};

// Reads the tree from outside; falls back to the one the reader library read
// inside the program.
AccessibleReading ReadAccessibility(HWND mainWindow, const InProcessFacts& inside);

void CompareAccessibility(HWND mainWindow, const AccessibleReading& reading, const ExpectedControl& expected,
                          const ControlWindows& windows, Report& report);

}  // namespace inspect
