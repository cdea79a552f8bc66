// The accessibility library (oleacc.dll), loaded on first use: the program starts
// and runs without it, and then answers no accessibility client.
#pragma once

#include <windows.h>
#include <oleacc.h>

struct OleaccFunctions {
    LPFNLRESULTFROMOBJECT lresultFromObject = nullptr;
    LPFNACCESSIBLEOBJECTFROMWINDOW objectFromWindow = nullptr;
};

// The functions, or null when the library or one of them is missing.
const OleaccFunctions* Oleacc();

// The system's object for a window (OBJID_CLIENT or OBJID_WINDOW), or null.
IDispatch* SystemObjectOf(HWND window, LONG objectId);
