// Peers of the window's frame: tool bar, status bar, page control and its pages.
#pragma once

class TWinControl;

// Ctrl+Tab / Ctrl+Shift+Tab: the next or previous visible page of the page control
// that holds the focused control, wrapping around. False when none holds it.
bool CyclePageControl(TWinControl& focused, bool forward);
