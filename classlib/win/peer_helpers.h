// What the peers of several control families share: the common-control classes
// and small window chores.
#pragma once

#include <windows.h>

#include "classlib/scrolling.h"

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

// The request a scroll bar's notification code (WM_HSCROLL, WM_VSCROLL) makes; false
// for the codes that move nothing (the thumb while dragged, the end of scrolling).
bool ScrollRequestOf(WORD code, ScrollRequest& request);
// Where the thumb of the window's own bar was released: the 32-bit track position,
// not the message's 16-bit copy.
int ThumbTrackPosition(HWND window, int bar);
