/*
 * Implements the menu tree: items hold ordered lists of child items below one hidden root item per
 * menu, and any change in the tree travels upwards. An item reports a change through Changed,
 * which climbs the parent links to the root, finds the menu there and lets it tell its peer, if it
 * has one. Key presses go the other way: IsShortCut looks for the matching item from the root,
 * then clicks down the path to it. Parent links and child lists must agree, since both destruction
 * and the climb to the menu depend on them.
 */
#include "classlib/menus.h"

#include <algorithm>


// Bits 0x1F00 play no part in the text, since only the low byte and the three modifier bits are
// read.
std::string ShortCutToText(TShortCut shortCut) {
    // 0x4053 leaves 0x53, the letter S, and 0x74 becomes "F5" because 0x74 - 0x6F is 5; the last
    // function key covered, 0x87, is F24.
    const int key = shortCut & 0xFF;
    std::string name;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        name = std::string(1, static_cast<char>(key));
    else if (key >= 0x70 && key <= 0x87)
        name = "F" + std::to_string(key - 0x6F);
    else {
        static const std::pair<int, const char*> named[] = {
            {0x08, "BkSp"}, {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},  {0x20, "Space"},
            {0x21, "PgUp"}, {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"}, {0x25, "Left"},
            {0x26, "Up"},   {0x27, "Right"}, {0x28, "Down"},  {0x2D, "Ins"},  {0x2E, "Del"}};
        for (const auto& [code, text] : named)
            if (code == key) name = text;
    }
    // This comes before the modifiers are added, so an unnamed key gives an empty text and not a
    // bare "Ctrl+".
    if (name.empty()) return {};
    std::string text;
    if (shortCut & scShift) text += msg::ShiftKeyName;
    if (shortCut & scCtrl) text += msg::CtrlKeyName;
    if (shortCut & scAlt) text += msg::AltKeyName;
    return text + name;
}

// Key 0x53 with Ctrl held gives 0x4053, the same form an item stores, so FindByShortCut can
// compare the two for plain equality.
TShortCut ShortCutOfKey(unsigned key, bool shift, bool ctrl, bool alt) {
    TShortCut code = static_cast<TShortCut>(key & 0xFF);
    if (shift) code |= scShift;
    if (ctrl) code |= scCtrl;
    if (alt) code |= scAlt;
    return code;
}

// ---- TMenuItem

TAMARIN_CLASS_INFO(TMenuItem, TComponent, "Menus", TMENUITEM_PROPERTIES)

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Deleting an item deletes its whole subtree. Each child's destructor calls Remove on this item,
// which shortens items_ and lets the loop end; that works only while every child's parent_ points
// here.
TMenuItem::~TMenuItem() {
    DestroyComponents();
    while (!items_.empty()) delete items_.back();
    if (parent_) parent_->Remove(this);
}

// Returns null for an item in a tree that hangs below no menu, because only a menu's root has
// rootOf_ set.
TMenu* TMenuItem::Menu() const {
    const TMenuItem* item = this;
    while (item->parent_) item = item->parent_;
    return item->rootOf_;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// A moved item leaves its old list first, so index counts positions after that removal. Add on an
// item already among three children passes 3, the count drops to 2, and the clamp turns 3 into 2,
// the end. Negative indexes become 0.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->parent_) item->parent_->Remove(item);
    items_.insert(items_.begin() + std::clamp(index, 0, Count()), item);
    item->parent_ = this;
    Changed(prop::Items);
}

// Only unlinks: the item is not deleted, and one that is not a child here is ignored.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    // A parent that is itself being destroyed announces nothing as its children leave.
    if (!HasState(csDestroying)) Changed(prop::Items);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Changed(const char* propertyName) {
    if (TMenu* menu = Menu()) menu->MenuChanged(this, propertyName);
}

void TMenuItem::SetShortCut(int value) {
    // The mask keeps the stored int within the range of TShortCut: -32685 is stored as 0x8053,
    // which a key press can then match.
    if (Assign(shortCut_, value & 0xFFFF)) Changed(prop::ShortCut);
}

void TMenuItem::Click() {
    if (enabled_ && onClick_) onClick_(this);
}

// Tests the items below this one, not this one itself. An item without a shortcut holds 0, so a
// search for 0 would find the first of those; IsShortCut rejects it beforehand.
TMenuItem* TMenuItem::FindByShortCut(TShortCut shortCut) {
    for (TMenuItem* item : items_) {
        if (item->shortCut_ == shortCut) return item;
        if (TMenuItem* found = item->FindByShortCut(shortCut)) return found;
    }
    return nullptr;
}

// A menu as parent stands for its root item; a parent of another type leaves the item where it is.
void TMenuItem::SetParentComponent(TComponent* parent) {
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
}

// ---- TMenu

TAMARIN_CLASS_INFO(TMenu, TComponent, "Menus", TMENU_PROPERTIES)

TMenu::TMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(this)) {
    // The link comes first because the setters below may announce a change, which looks for the
    // menu through it; no peer exists yet to hear it.
    root_->rootOf_ = this;
    root_->SetAutoHotkeys(TMenuItemAutoFlag::maAutomatic);
    root_->SetAutoLineReduction(TMenuItemAutoFlag::maAutomatic);
}

TMenu::~TMenu() {
    // The peer goes first so that it hears nothing while the tree is taken down. The items must go
    // here too, while this menu still exists, since their destructors can reach it through the
    // root.
    peer_.reset();
    DestroyComponents();  // the root item, with the items below it
}

namespace {
TMenuItemAutoFlag ItemFlag(TMenuAutoFlag value) {
    return value == TMenuAutoFlag::maAutomatic ? TMenuItemAutoFlag::maAutomatic : TMenuItemAutoFlag::maManual;
}
}  // namespace

void TMenu::SetAutoHotkeys(TMenuAutoFlag value) {
    const bool changed = ::Assign(autoHotkeys_, value);
    // The root takes the flag even when the menu's own value did not change, so the two cannot
    // stay apart after a call.
    root_->SetAutoHotkeys(ItemFlag(value));
    if (changed) MenuChanged(root_, prop::AutoHotkeys);
}

void TMenu::SetAutoLineReduction(TMenuAutoFlag value) {
    const bool changed = ::Assign(autoLineReduction_, value);
    root_->SetAutoLineReduction(ItemFlag(value));
    if (changed) MenuChanged(root_, prop::AutoLineReduction);
}

void TMenu::MenuChanged(TMenuItem* item, const char* what) {
    if (peer_ && !HasState(csDestroying)) peer_->MenuChanged(item, what);
}

bool TMenu::IsShortCut(TShortCut shortCut) {
    // A code with modifiers but no key, such as 0x4000, never counts as a shortcut.
    if ((shortCut & 0xFF) == 0) return false;
    TMenuItem* found = root_->FindByShortCut(shortCut);
    if (!found) return false;
    std::vector<TMenuItem*> path;
    // Each ancestor is put in front, so the path runs from the root down, for example root, File,
    // Save.
    for (TMenuItem* item = found; item; item = item->Parent()) path.insert(path.begin(), item);
    for (TMenuItem* item : path) {
        // A disabled item ends the clicks for everything below it, yet the result is still true
        // because the shortcut was found.
        if (!item->Enabled()) break;
        item->Click();
    }
    return true;
}

TAMARIN_CLASS_INFO(TMainMenu, TMenu, "Menus", TMAINMENU_PROPERTIES)

