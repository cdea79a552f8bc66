// What the peers of several control families share: the common-control classes
// and small window chores.
#pragma once

#include <windows.h>

class TControl;

// Registers the platform's window classes of these ICC_ groups, once each; false
// when the platform refused.
bool InitCommonControlClasses(DWORD classes);

// The ex-style of a control's single border.
inline DWORD ClientEdgeIf(bool bordered) { return bordered ? WS_EX_CLIENTEDGE : 0; }

// Push buttons, check boxes, radio buttons and scroll bars switch the input method
// off while they have the focus on a far-east system of the NT family; call from
// WM_SETFOCUS and WM_KILLFOCUS.
void ApplyImeOnFocusChange(HWND window, UINT message);

// Runs the control's click handler, if it has one.
void RunOnClick(TControl& control);
