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

TAMARIN_ENUM(TMenuAutoFlag, MenuAutoFlagType, maAutomatic, maManual);
TAMARIN_ENUM(TMenuItemAutoFlag, MenuItemAutoFlagType, maAutomatic, maManual, maParent);
TAMARIN_ENUM(TMenuBreak, MenuBreakType, mbNone, mbBreak, mbBarBreak);

class TMenu;

// TMenuItem's published properties.
// Caption: 8-bit (CP932) caption; "-" makes a separator.
#define TMENUITEM_PROPERTIES(P)                                                                                           \
    P(creatable)                                                                                                          \
    P(plain, bool, AutoCheck, autoCheck_, false)                                                                          \
    P(plain, TMenuItemAutoFlag, AutoHotkeys, autoHotkeys_, TMenuItemAutoFlag::maParent, MenuItemAutoFlagType)             \
    P(plain, TMenuItemAutoFlag, AutoLineReduction, autoLineReduction_, TMenuItemAutoFlag::maParent, MenuItemAutoFlagType) \
    P(plain, TMenuBreak, Break, break_, TMenuBreak::mbNone, MenuBreakType)                                                \
    P(plain, std::string, Caption, caption_, {})                                                                          \
    P(plain, bool, Checked, checked_, false)                                                                              \
    P(plain, bool, Default, default_, false)                                                                              \
    P(plain, bool, Enabled, enabled_, true)                                                                               \
    P(plain, int, GroupIndex, groupIndex_, 0)                                                                             \
    P(plain, int, HelpContext, helpContext_, 0)                                                                           \
    P(plain, std::string, Hint, hint_, {})                                                                                \
    P(plain, int, ImageIndex, imageIndex_, -1)                                                                            \
    P(plain, bool, RadioItem, radioItem_, false)                                                                          \
    P(custom, int, ShortCut, shortCut_, 0)                                                                                \
    P(plain, bool, Visible, visible_, true)                                                                               \
    P(event, OnClick, onClick_)

class TMenuItem : public TComponent {
    TAMARIN_CLASS(TMenuItem, TMENUITEM_PROPERTIES)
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

    bool IsSeparator() const { return caption_ == "-"; }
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
};

// Told when the item tree of a menu changes (the windows layer rebuilds its menu).
class MenuPeer {
public:
    virtual ~MenuPeer() = default;
    virtual void MenuChanged(TMenuItem* item, const char* what) = 0;
};

// TMenu's published properties.
#define TMENU_PROPERTIES(P)                                                                                       \
    P(custom, TMenuAutoFlag, AutoHotkeys, autoHotkeys_, TMenuAutoFlag::maAutomatic, MenuAutoFlagType)             \
    P(custom, TMenuAutoFlag, AutoLineReduction, autoLineReduction_, TMenuAutoFlag::maAutomatic, MenuAutoFlagType) \
    P(plain, bool, OwnerDraw, ownerDraw_, false)                                                                  \
    P(plain, bool, ParentBiDiMode, parentBiDiMode_, true)

class TMenu : public TComponent {
    TAMARIN_CLASS(TMenu, TMENU_PROPERTIES)
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;
    TMenuItem* Items() const { return root_; }
    // Also sets the root item's flag, through which the items take it.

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
};

// TMainMenu's published properties.
#define TMAINMENU_PROPERTIES(P)                  \
    P(creatable)                                 \
    P(plain, bool, AutoMerge, autoMerge_, false)

class TMainMenu : public TMenu {
    TAMARIN_CLASS(TMainMenu, TMAINMENU_PROPERTIES)
public:
    explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
};
