#include "classlib/win/menus_win.h"

#include <map>

#include "classlib/forms.h"
#include "classlib/menus.h"
#include "classlib/win/wincontrol.h"
#include "classlib/win/wintext.h"

namespace {

// Command ids and drop-down handles of the menu bars built in this process.
std::map<UINT, TMenuItem*>& CommandItems() {
    static std::map<UINT, TMenuItem*> items;
    return items;
}
std::map<HMENU, TMenuItem*>& PopupItems() {
    static std::map<HMENU, TMenuItem*> items;
    return items;
}

UINT NextCommandId() {
    static UINT next = 100;
    return next++;
}

void AppendItems(HMENU menu, const TMenuItem& parent, bool onMenuBar) {
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible()) continue;
        if (item->IsSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (!item->Enabled()) flags |= MF_GRAYED;
        if (item->Checked()) flags |= MF_CHECKED;
        std::wstring text = MenuItemText(*item, onMenuBar);
        if (item->Count() > 0) {
            HMENU popup = CreatePopupMenu();
            AppendItems(popup, *item, false);
            PopupItems()[popup] = item;
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
        } else {
            UINT id = NextCommandId();
            CommandItems()[id] = item;
            AppendMenuW(menu, flags, id, text.c_str());
        }
    }
}

}  // namespace

std::wstring MenuItemText(const TMenuItem& item, bool onMenuBar) {
    std::wstring text = AnsiToWin(item.Caption());
    if (!onMenuBar && item.Count() == 0 && item.ShortCut() != 0) {
        text += L'\t';
        text += AnsiToWin(ShortCutToText(static_cast<TShortCut>(item.ShortCut())));
    }
    return text;
}

HMENU CreateMenuBar(TCustomForm& form) {
    TMainMenu* menu = form.Menu();
    if (!menu) return nullptr;
    HMENU bar = CreateMenu();
    AppendItems(bar, *menu->Items(), true);
    return bar;
}

void DispatchMenuCommand(UINT id) {
    auto found = CommandItems().find(id);
    if (found != CommandItems().end()) found->second->Click();
}

void DispatchMenuOpened(HMENU popup) {
    auto found = PopupItems().find(popup);
    if (found != PopupItems().end()) found->second->Click();
}

unsigned ShortCutOfKeyMessage(const MSG& message) {
    unsigned code = static_cast<unsigned>(message.wParam) & 0xFF;
    if (GetKeyState(VK_SHIFT) < 0) code |= scShift;
    if (GetKeyState(VK_CONTROL) < 0) code |= scCtrl;
    if (message.lParam & 0x20000000) code |= scAlt;
    return code;
}

bool HandleMenuShortCut(TCustomForm& form, const MSG& message) {
    TMainMenu* menu = form.Menu();
    WindowPeer* peer = WindowPeer::Of(form);
    // The menu takes keys only while it is attached to the form's window.
    if (!menu || !peer || !peer->Handle() || !GetMenu(peer->Handle())) return false;
    unsigned code = ShortCutOfKeyMessage(message);
    if ((code & 0xFF) == 0) return false;
    return menu->IsShortCut(static_cast<TShortCut>(code));
}
