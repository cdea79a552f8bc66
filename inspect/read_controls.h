// Reads the facts of one live window from outside its process: the facts every
// window has, and the state each kind of control gives through its own messages.
#pragma once

#include <windows.h>

#include "inspect/facts.h"

namespace inspect {

// Class, kind, place, text, style flags, focus and the control's own state.
Readings ReadControl(HANDLE process, HWND window);
// The main window: place on the screen, caption, frame, state, icon, menu bar.
Readings ReadMainWindow(HWND window);

// The kind that tells windows of one class apart ("push button", "drop-down", ...),
// or empty for classes that have one kind.
std::string KindOf(HWND window);

// The edit-box style flags (rich edit too), with the sunken border.
std::string EditStyleOf(HWND window, bool richEdit);
// The flags with ", sunken border" added when the window has one.
std::string WithBorder(std::string flags, HWND window);

// Readers of the common controls (read_common.cpp).
void ReadCommonControl(HANDLE process, HWND window, const std::wstring& className, Readings& facts);

// "flag, flag" for the flags of the table that the value has, "(none)" for none.
struct Flag {
    const char* name;
    DWORD mask;
    DWORD value;
};
template <size_t N>
std::string FlagsOf(DWORD bits, const Flag (&table)[N]) {
    std::vector<std::string> present;
    for (const Flag& flag : table)
        if ((bits & flag.mask) == flag.value) present.push_back(flag.name);
    return ListOrNone(present);
}

}  // namespace inspect
