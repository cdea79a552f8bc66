// What the process holds of the window system: GDI objects, USER objects and windows.
#pragma once

#include <optional>
#include <string>

struct GuiCounts {
    int gdiObjects = 0;
    std::optional<int> userObjects;  // windows, menus and the like; where the platform counts them
    int windows = 0;      // the windows of this thread, children included
    int menus = 0;
    std::string Describe() const;
};

// GetGuiResources where the platform implements it. Wine answers 0 with
// ERROR_CALL_NOT_IMPLEMENTED; there the GDI objects are counted in the process's
// GDI handle table (throws when there is none), and the USER objects are not counted:
// only the windows and menus among them are.
GuiCounts CountGuiObjects();
// Which of the two ways CountGuiObjects uses, for the test log.
const char* GuiCountSource();
