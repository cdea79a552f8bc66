// Facts read inside the inspected program's process by the reader library
// (reader/reader_dll.cpp), which the inspector carries as a resource, writes to a
// temporary file and lets the system load into the program through a window hook
// on the program's user-interface thread. Nothing of it is part of the program.
// Under Wine, another process gets no menu items (GetMenuItemInfoW fails), no
// description of a window's font (GDI objects are the process's own) and no icon
// through WM_GETICON.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace inspect {

struct MenuItemLine {
    int level = 0;
    bool separator = false;
    std::wstring text;   // with the tab and the shortcut column
    std::wstring state;  // "enabled", "disabled", with ", checked"
};

struct InProcessFacts {
    bool read = false;
    std::string whyUnreadable;  // when not read
    std::vector<MenuItemLine> menu;  // depth first
    std::map<HWND, std::string> fonts;  // "face, height h, charset c" by window
    std::optional<bool> icon;            // a big or small icon is set
};

InProcessFacts ReadInProcess(HANDLE process, HWND window);

}  // namespace inspect
