// The form's menu bar as a platform menu, and the menu's claim on shortcut keys.
#pragma once

#include <windows.h>

#include <string>

class TCustomForm;
class TMenuItem;

// The menu bar of the form's Menu, or null when it has none.
HMENU CreateMenuBar(TCustomForm& form);
// The text the platform menu shows for an item: the caption, and for an item
// without children below the menu bar a tab and its shortcut text.
std::wstring MenuItemText(const TMenuItem& item, bool onMenuBar);
// A WM_COMMAND of the menu: clicks the chosen item.
void DispatchMenuCommand(UINT id);
// Opening a drop-down menu clicks the item it belongs to.
void DispatchMenuOpened(HMENU popup);
// The shortcut code of a key message: the key in the low byte, Shift, Ctrl, and
// Alt from the message's context flag.
unsigned ShortCutOfKeyMessage(const MSG& message);
// Offers a key message to the form's attached main menu; true when an item took it.
bool HandleMenuShortCut(TCustomForm& form, const MSG& message);
