#include "classlib/menus.h"

#include <algorithm>

const EnumInfo MenuAutoFlagType{"TMenuAutoFlag", {"maAutomatic", "maManual"}};
const EnumInfo MenuItemAutoFlagType{"TMenuItemAutoFlag", {"maAutomatic", "maManual", "maParent"}};
const EnumInfo MenuBreakType{"TMenuBreak", {"mbNone", "mbBreak", "mbBarBreak"}};

std::string ShortCutToText(TShortCut shortCut) {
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
    if (name.empty()) return {};
    std::string text;
    if (shortCut & scShift) text += msg::ShiftKeyName;
    if (shortCut & scCtrl) text += msg::CtrlKeyName;
    if (shortCut & scAlt) text += msg::AltKeyName;
    return text + name;
}

TShortCut ShortCutOfKey(unsigned key, bool shift, bool ctrl, bool alt) {
    TShortCut code = static_cast<TShortCut>(key & 0xFF);
    if (shift) code |= scShift;
    if (ctrl) code |= scCtrl;
    if (alt) code |= scAlt;
    return code;
}

// ---- TMenuItem

const ClassInfo& TMenuItem::StaticClass() {
    using M = TMenuItem;
    static const auto info = ClassBuilder<M>("TMenuItem", &TComponent::StaticClass(), "Menus")
                                 .Creatable()
                                 .Bool("AutoCheck", &M::AutoCheck, &M::SetAutoCheck)
                                 .Enum("AutoHotkeys", MenuItemAutoFlagType, &M::AutoHotkeys, &M::SetAutoHotkeys)
                                 .Enum("AutoLineReduction", MenuItemAutoFlagType, &M::AutoLineReduction,
                                       &M::SetAutoLineReduction)
                                 .Enum("Break", MenuBreakType, &M::Break, &M::SetBreak)
                                 .String("Caption", &M::Caption, &M::SetCaption)
                                 .Bool("Checked", &M::Checked, &M::SetChecked)
                                 .Bool("Default", &M::Default, &M::SetDefault)
                                 .Bool("Enabled", &M::Enabled, &M::SetEnabled)
                                 .Integer("GroupIndex", &M::GroupIndex, &M::SetGroupIndex)
                                 .Integer("HelpContext", &M::HelpContext, &M::SetHelpContext)
                                 .String("Hint", &M::Hint, &M::SetHint)
                                 .Integer("ImageIndex", &M::ImageIndex, &M::SetImageIndex)
                                 .Bool("RadioItem", &M::RadioItem, &M::SetRadioItem)
                                 .Integer("ShortCut", &M::ShortCut, &M::SetShortCut)
                                 .Bool("Visible", &M::Visible, &M::SetVisible)
                                 .Event("OnClick", &M::OnClick, &M::SetOnClick)
                                 .Build();
    return *info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    DestroyComponents();
    while (!items_.empty()) delete items_.back();
    if (parent_) parent_->Remove(this);
}

TMenu* TMenuItem::Menu() const {
    const TMenuItem* item = this;
    while (item->parent_) item = item->parent_;
    return item->rootOf_;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->parent_) item->parent_->Remove(item);
    items_.insert(items_.begin() + std::clamp(index, 0, Count()), item);
    item->parent_ = this;
    ItemChanged("Items");
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    if (!HasState(csDestroying)) ItemChanged("Items");
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::ItemChanged(const char* what) {
    if (TMenu* menu = Menu()) menu->MenuChanged(this, what);
}

void TMenuItem::SetCaption(const std::string& value) {
    caption_ = value;
    ItemChanged("Caption");
}
void TMenuItem::SetShortCut(int value) {
    shortCut_ = value & 0xFFFF;
    ItemChanged("ShortCut");
}
void TMenuItem::SetEnabled(bool value) {
    enabled_ = value;
    ItemChanged("Enabled");
}
void TMenuItem::SetVisible(bool value) {
    visible_ = value;
    ItemChanged("Visible");
}
void TMenuItem::SetChecked(bool value) {
    checked_ = value;
    ItemChanged("Checked");
}
void TMenuItem::SetRadioItem(bool value) {
    radioItem_ = value;
    ItemChanged("RadioItem");
}
void TMenuItem::SetDefault(bool value) {
    default_ = value;
    ItemChanged("Default");
}
void TMenuItem::SetBreak(TMenuBreak value) {
    break_ = value;
    ItemChanged("Break");
}
void TMenuItem::SetImageIndex(int value) {
    imageIndex_ = value;
    ItemChanged("ImageIndex");
}

void TMenuItem::SetAutoHotkeys(TMenuItemAutoFlag value) {
    autoHotkeys_ = value;
    ItemChanged("AutoHotkeys");
}
void TMenuItem::SetAutoLineReduction(TMenuItemAutoFlag value) {
    autoLineReduction_ = value;
    ItemChanged("AutoLineReduction");
}

void TMenuItem::Click() {
    if (enabled_ && onClick_) onClick_(this);
}

TMenuItem* TMenuItem::FindByShortCut(TShortCut shortCut) {
    for (TMenuItem* item : items_) {
        if (item->shortCut_ == shortCut) return item;
        if (TMenuItem* found = item->FindByShortCut(shortCut)) return found;
    }
    return nullptr;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
}

// ---- TMenu

const ClassInfo& TMenu::StaticClass() {
    using M = TMenu;
    static const auto info = ClassBuilder<M>("TMenu", &TComponent::StaticClass(), "Menus")
                                 .Enum("AutoHotkeys", MenuAutoFlagType, &M::AutoHotkeys, &M::SetAutoHotkeys)
                                 .Enum("AutoLineReduction", MenuAutoFlagType, &M::AutoLineReduction,
                                       &M::SetAutoLineReduction)
                                 .Bool("OwnerDraw", &M::OwnerDraw, &M::SetOwnerDraw)
                                 .Bool("ParentBiDiMode", &M::ParentBiDiMode, &M::SetParentBiDiMode)
                                 .Build();
    return *info;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), root_(new TMenuItem(this)) {
    root_->rootOf_ = this;
    root_->SetAutoHotkeys(TMenuItemAutoFlag::maAutomatic);
    root_->SetAutoLineReduction(TMenuItemAutoFlag::maAutomatic);
}

TMenu::~TMenu() {
    peer_.reset();
    DestroyComponents();  // the root item, with the items below it
}

namespace {
TMenuItemAutoFlag ItemFlag(TMenuAutoFlag value) {
    return value == TMenuAutoFlag::maAutomatic ? TMenuItemAutoFlag::maAutomatic : TMenuItemAutoFlag::maManual;
}
}  // namespace

void TMenu::SetAutoHotkeys(TMenuAutoFlag value) {
    autoHotkeys_ = value;
    root_->SetAutoHotkeys(ItemFlag(value));
    MenuChanged(root_, "AutoHotkeys");
}

void TMenu::SetAutoLineReduction(TMenuAutoFlag value) {
    autoLineReduction_ = value;
    root_->SetAutoLineReduction(ItemFlag(value));
    MenuChanged(root_, "AutoLineReduction");
}

void TMenu::MenuChanged(TMenuItem* item, const char* what) {
    if (peer_ && !HasState(csDestroying)) peer_->MenuChanged(item, what);
}

bool TMenu::IsShortCut(TShortCut shortCut) {
    if ((shortCut & 0xFF) == 0) return false;
    TMenuItem* found = root_->FindByShortCut(shortCut);
    if (!found) return false;
    std::vector<TMenuItem*> path;
    for (TMenuItem* item = found; item; item = item->Parent()) path.insert(path.begin(), item);
    for (TMenuItem* item : path) {
        if (!item->Enabled()) break;
        item->Click();
    }
    return true;
}

const ClassInfo& TMainMenu::StaticClass() {
    using M = TMainMenu;
    static const auto info = ClassBuilder<M>("TMainMenu", &TMenu::StaticClass(), "Menus")
                                 .Creatable()
                                 .Bool("AutoMerge", &M::AutoMerge, &M::SetAutoMerge)
                                 .Build();
    return *info;
}
