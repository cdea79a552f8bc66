// The form's menu bar as a platform menu, and the menu's claim on shortcut keys.
#pragma once

#include <windows.h>

#include <string>

class TCustomForm;
class TMenuItem;

// A new menu bar of the form's Menu for its window being created, or null when the
// form has none. The window owns the bar; the menu counts as attached while the
// form's window carries it.
HMENU CreateMenuBar(TCustomForm& form);
// The wide text the platform menu shows for an item (see MenuItemText in menulevels.h).
std::wstring PlatformItemText(const TMenuItem& item, const std::string& caption, bool onMenuBar);
// A WM_COMMAND of a menu: clicks the chosen item.
void DispatchMenuCommand(UINT id);
// Opening a drop-down menu clicks the item it belongs to.
void DispatchMenuOpened(HMENU popup);
// The shortcut code of a key message: the key in the low byte, Shift, Ctrl, and
// Alt from the message's context flag.
unsigned ShortCutOfKeyMessage(const MSG& message);
// Offers a key message to the form's attached main menu; true when an item took it.
bool HandleMenuShortCut(TCustomForm& form, const MSG& message);
