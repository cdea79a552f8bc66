// Keyboard focus among the controls of a form: the focus order, Tab and the arrow
// keys, and the key handling that comes before any control sees a key.
#pragma once

#include <windows.h>

#include <vector>

class TWinControl;
class WindowPeer;

// The windowed controls below root in focus order: each control's tab list,
// depth first, a container before its children.
std::vector<TWinControl*> FocusOrder(const TWinControl& root);
// The next control after current (or before it) that can take the focus and is a
// tab stop, wrapping around; null when there is none.
TWinControl* NextTabStop(const TWinControl& root, const TWinControl* current, bool forward);
// The next sibling of current in its parent's tab list that can take the focus,
// wrapping around within the parent and regardless of TabStop.
TWinControl* NextSibling(const TWinControl& current, bool forward);
// The peer of the control a key message was sent to (the nearest window with a peer).
WindowPeer* PeerForMessage(HWND window);
// Shortcut keys, Tab, Ctrl+Tab and arrow keys; true when the key was handled.
bool PreprocessKey(MSG& message);
