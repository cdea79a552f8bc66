// The accessibility library (oleacc.dll), with the COM and automation functions its
// answers need (ole32.dll, oleaut32.dll), loaded on first use: the program starts
// and runs without them, and then answers no accessibility client. Linked instead,
// the two COM libraries were loaded before the entry routine, some 15 ms of start-up
// under Wine.
#pragma once

#include <windows.h>
#include <oleacc.h>

struct OleaccFunctions {
    LPFNLRESULTFROMOBJECT lresultFromObject = nullptr;
    LPFNACCESSIBLEOBJECTFROMWINDOW objectFromWindow = nullptr;
    HRESULT(WINAPI* coInitializeEx)(void* reserved, DWORD model) = nullptr;
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR* text, UINT length) = nullptr;
};

// The functions, or null when the library or one of them is missing.
const OleaccFunctions* Oleacc();

// The system's object for a window (OBJID_CLIENT or OBJID_WINDOW), or null.
IDispatch* SystemObjectOf(HWND window, LONG objectId);
