/*
 * Builds native menu bars from a menu's item tree and routes what the user does in them back to
 * the items. While a bar is filled, each command id and drop-down handle is recorded with its
 * item. The dispatch functions search the peers of all live menus for that id or handle and click
 * the item found. When the item tree changes, the same bar is emptied and refilled, so the window
 * keeps its handle. Shortcut keys are offered to a menu only while the form's window carries its
 * bar.
 */
#include "classlib/win/menus_win.h"

#include <algorithm>
#include <map>
#include <vector>

#include "classlib/forms.h"
#include "classlib/menulevels.h"
#include "classlib/menus.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/wintext.h"

namespace {

class MenuBarPeer;

// Never destroyed: the last menu peers go with the form, which the application
// object destroys after the process's other statics.
std::vector<MenuBarPeer*>& LivePeers() {
    static auto& peers = *new std::vector<MenuBarPeer*>;
    return peers;
}

// One counter serves all menus, because dispatch searches them all by id alone. Ids run 100, 101
// and so on up to 65534, after which the next is 100 again.
UINT NextCommandId() {
    static UINT next = 100;
    if (next == 0xFFFF) next = 100;  // WM_COMMAND carries 16 bits of id
    return next++;
}

// The platform side of one TMenu: its current bar and which item each command id
// and drop-down handle stands for. Owned by the menu, so the item pointers never
// outlive the items.
class MenuBarPeer : public MenuPeer {
public:
    explicit MenuBarPeer(TMenu& menu) : menu_(menu) { LivePeers().push_back(this); }
    // Leaving the list here keeps the dispatch functions from reaching a destroyed peer.
    ~MenuBarPeer() override {
        auto& peers = LivePeers();
        peers.erase(std::remove(peers.begin(), peers.end(), this), peers.end());
    }

    // Starts a fresh bar and forgets the ids and handles of the previous one. The old bar is not
    // destroyed here, since it belongs to the window that carried it.
    HMENU NewBar() {
        commands_.clear();
        popups_.clear();
        bar_ = CreateMenu();
        AppendLevel(bar_, *menu_.Items(), true);
        return bar_;
    }
    HMENU Bar() const { return bar_; }

    TMenuItem* CommandItem(UINT id) const {
        auto found = commands_.find(id);
        return found == commands_.end() ? nullptr : found->second;
    }
    TMenuItem* PopupItem(HMENU popup) const {
        auto found = popups_.find(popup);
        return found == popups_.end() ? nullptr : found->second;
    }

    // A change of the item tree after the bar was built: the bar is filled again.
    void MenuChanged(TMenuItem*, const char*) override {
        // The window destroys its bar along with itself, so bar_ can hold a dead handle; then
        // there is nothing to refill until NewBar runs again.
        if (!bar_ || !IsMenu(bar_)) return;
        while (GetMenuItemCount(bar_) > 0) DeleteMenu(bar_, 0, MF_BYPOSITION);
        // DeleteMenu also destroyed the drop-downs, so their recorded handles are void and both
        // maps must be emptied before refilling.
        commands_.clear();
        popups_.clear();
        AppendLevel(bar_, *menu_.Items(), true);
        // A changed bar is not repainted by itself. The peer does not know its window, so the
        // thread's top-level windows are searched for the one carrying this bar.
        EnumThreadWindows(GetCurrentThreadId(), RedrawIfCarrying, reinterpret_cast<LPARAM>(bar_));
    }

private:
    static BOOL CALLBACK RedrawIfCarrying(HWND window, LPARAM bar) {
        if (GetMenu(window) == reinterpret_cast<HMENU>(bar)) DrawMenuBar(window);
        return TRUE;
    }

    // Appends the shown children of parent and calls itself for those that have children. Items
    // with children are recorded by drop-down handle, the others by a new command id, and
    // separators not at all.
    void AppendLevel(HMENU menu, const TMenuItem& parent, bool onMenuBar) {
        for (const ShownMenuItem& shown : ShownItems(parent)) {
            TMenuItem* item = shown.item;
            if (item->IsSeparator()) {
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            UINT flags = MF_STRING;
            if (!item->Enabled()) flags |= MF_GRAYED;
            if (item->Checked()) flags |= MF_CHECKED;
            const std::wstring text = PlatformItemText(*item, shown.caption, onMenuBar);
            if (item->Count() > 0) {
                HMENU popup = CreatePopupMenu();
                AppendLevel(popup, *item, false);
                popups_[popup] = item;
                // With MF_POPUP the third argument is the drop-down's handle instead of an id.
                // Once attached, the drop-down is destroyed together with the menu that holds it.
                AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
            } else {
                const UINT id = NextCommandId();
                commands_[id] = item;
                AppendMenuW(menu, flags, id, text.c_str());
            }
        }
    }

    TMenu& menu_;
    HMENU bar_ = nullptr;
    std::map<UINT, TMenuItem*> commands_;
    std::map<HMENU, TMenuItem*> popups_;
};

// Creates the peer on first use and hands its ownership to the menu; later calls return the same
// one.
MenuBarPeer* PeerOf(TMenu& menu) {
    if (auto* peer = dynamic_cast<MenuBarPeer*>(menu.Peer())) return peer;
    menu.SetPeer(std::make_unique<MenuBarPeer>(menu));
    return static_cast<MenuBarPeer*>(menu.Peer());
}

}  // namespace

std::wstring PlatformItemText(const TMenuItem& item, const std::string& caption, bool onMenuBar) {
    return AnsiToWin(MenuItemText(item, caption, onMenuBar));
}

HMENU CreateMenuBar(TCustomForm& form) {
    TMainMenu* menu = form.Menu();
    return menu ? PeerOf(*menu)->NewBar() : nullptr;
}

void DispatchMenuCommand(UINT id) {
    for (MenuBarPeer* peer : LivePeers()) {
        // Returning straight after the click matters: a handler may create or destroy menus, which
        // changes the list being looped over. An id no peer knows does nothing.
        if (TMenuItem* item = peer->CommandItem(id)) return item->Click();
    }
}

void DispatchMenuOpened(HMENU popup) {
    for (MenuBarPeer* peer : LivePeers()) {
        if (TMenuItem* item = peer->PopupItem(popup)) return item->Click();
    }
}

unsigned ShortCutOfKeyMessage(const MSG& message) {
    // GetKeyState gives a negative value while a key is down, as of the message being handled and
    // not of this instant.
    return ShortCutOfKey(static_cast<unsigned>(message.wParam), GetKeyState(VK_SHIFT) < 0,
                         GetKeyState(VK_CONTROL) < 0, (message.lParam & 0x20000000) != 0);
}

bool HandleMenuShortCut(TCustomForm& form, const MSG& message) {
    TMainMenu* menu = form.Menu();
    WindowPeer* formPeer = WindowPeer::Of(form);
    if (!menu || !formPeer || !formPeer->Handle()) return false;
    // Looks the peer up without PeerOf, so a menu that never had a bar does not gain a peer here.
    auto* peer = dynamic_cast<MenuBarPeer*>(menu->Peer());
    if (!peer || !peer->Bar() || GetMenu(formPeer->Handle()) != peer->Bar()) return false;
    return menu->IsShortCut(static_cast<TShortCut>(ShortCutOfKeyMessage(message)));
}
