// Menus: TMenu with its unnamed root item, TMainMenu, TMenuItem and shortcut codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/classes.h"

// Virtual-key code in the low byte; 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0 for none.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// "Ctrl+" and the capital letter for a letter key, modifiers in the order Shift, Ctrl, Alt;
// empty for a key without a name.
std::string ShortCutToText(TShortCut shortCut);
// The code of a key press: the low byte of the virtual-key code and the modifiers held.
TShortCut ShortCutOfKey(unsigned key, bool shift, bool ctrl, bool alt);

enum class TMenuAutoFlag { maAutomatic, maManual };
extern const EnumInfo MenuAutoFlagType;
enum class TMenuItemAutoFlag { maAutomatic, maManual, maParent };
extern const EnumInfo MenuItemAutoFlagType;
enum class TMenuBreak { mbNone, mbBreak, mbBarBreak };
extern const EnumInfo MenuBreakType;

class TMenu;

class TMenuItem : public TComponent {
    TAMARIN_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    TMenuItem* Parent() const { return parent_; }
    // The menu whose item tree holds this item, through the root item.
    TMenu* Menu() const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;

    // 8-bit (CP932) caption; "-" makes a separator.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    bool IsSeparator() const { return caption_ == "-"; }
    int ShortCut() const { return shortCut_; }
    void SetShortCut(int value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool value);
    bool Default() const { return default_; }
    void SetDefault(bool value);
    TMenuBreak Break() const { return break_; }
    void SetBreak(TMenuBreak value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int value);
    TMenuItemAutoFlag AutoHotkeys() const { return autoHotkeys_; }
    void SetAutoHotkeys(TMenuItemAutoFlag value);
    TMenuItemAutoFlag AutoLineReduction() const { return autoLineReduction_; }
    void SetAutoLineReduction(TMenuItemAutoFlag value);
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
    // Runs the click handler, if any, when the item is enabled.
    void Click();

    // Depth first, in stored order; the first item with this shortcut, or null.
    TMenuItem* FindByShortCut(TShortCut shortCut);

    void SetParentComponent(TComponent* parent) override;

private:
    friend class TMenu;
    void Changed(const char* propertyName) override;

    TMenu* rootOf_ = nullptr;  // set on a menu's root item
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    std::string caption_;
    int shortCut_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool autoCheck_ = false;
    bool radioItem_ = false;
    bool default_ = false;
    TMenuBreak break_ = TMenuBreak::mbNone;
    int groupIndex_ = 0;
    int imageIndex_ = -1;
    std::string hint_;
    int helpContext_ = 0;
    TMenuItemAutoFlag autoHotkeys_ = TMenuItemAutoFlag::maParent;
    TMenuItemAutoFlag autoLineReduction_ = TMenuItemAutoFlag::maParent;
    TNotifyEvent onClick_;
};

// Told when the item tree of a menu changes (the windows layer rebuilds its menu).
class MenuPeer {
public:
    virtual ~MenuPeer() = default;
    virtual void MenuChanged(TMenuItem* item, const char* what) = 0;
};

class TMenu : public TComponent {
    TAMARIN_CLASS(TMenu)
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;
    TMenuItem* Items() const { return root_; }
    TMenuAutoFlag AutoHotkeys() const { return autoHotkeys_; }
    // Also sets the root item's flag, through which the items take it.
    void SetAutoHotkeys(TMenuAutoFlag value);
    TMenuAutoFlag AutoLineReduction() const { return autoLineReduction_; }
    void SetAutoLineReduction(TMenuAutoFlag value);
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool value);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool value);

    MenuPeer* Peer() const { return peer_.get(); }
    void SetPeer(std::unique_ptr<MenuPeer> peer) { peer_ = std::move(peer); }
    void MenuChanged(TMenuItem* item, const char* what);

    // Clicks, outermost first, each enabled item on the way to the item with this
    // shortcut; false when no item has it.
    bool IsShortCut(TShortCut shortCut);

protected:
    // The menu's own properties are announced as a change of its root item.
    void Changed(const char* propertyName) override { MenuChanged(root_, propertyName); }

private:
    std::unique_ptr<MenuPeer> peer_;
    TMenuItem* root_;
    TMenuAutoFlag autoHotkeys_ = TMenuAutoFlag::maAutomatic;
    TMenuAutoFlag autoLineReduction_ = TMenuAutoFlag::maAutomatic;
    bool ownerDraw_ = false;
    bool parentBiDiMode_ = true;
};

class TMainMenu : public TMenu {
    TAMARIN_CLASS(TMainMenu)
public:
    explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
    bool AutoMerge() const { return autoMerge_; }
    void SetAutoMerge(bool value);

private:
    bool autoMerge_ = false;
};
