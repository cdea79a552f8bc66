// Controls: TControl (bounds, caption, font, colour, peer), TWinControl (children,
// tab order), TGraphicControl and TCustomControl.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classlib/classes.h"
#include "classlib/graphics.h"

// The windows layer's side of a control; told of every change of a visible property.
class ControlPeer {
public:
    // Virtual because TControl owns its peer as a ControlPeer and deletes it through this base
    // class.
    virtual ~ControlPeer() = default;
    // Just the name is passed, so a peer that needs the new value has to read it back from the
    // control.
    virtual void PropertyChanged(const char* name) = 0;
};

TAMARIN_ENUM(TAlign, AlignType, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom);
TAMARIN_ENUM(TAnchorKind, AnchorKindType, akLeft, akTop, akRight, akBottom);
TAMARIN_ENUM(TDragMode, DragModeType, dmManual, dmAutomatic);
TAMARIN_ENUM(TAlignment, AlignmentType, taLeftJustify, taRightJustify, taCenter);
TAMARIN_ENUM(TBorderStyle, BorderStyleType, bsNone, bsSingle);
TAMARIN_ENUM(TScrollStyle, ScrollStyleType, ssNone, ssHorizontal, ssVertical, ssBoth);

// The bit of a set member.
template <class E>
constexpr uint32_t SetOf(E member) {
    // The ordinal is the shift count, so an enumeration used as a set must keep its ordinals
    // between 0 and 31; a larger shift is undefined for a 32-bit value.
    return 1u << static_cast<int>(member);
}
template <class E, class... More>
constexpr uint32_t SetOf(E member, More... more) {
    // Peels off the first member and recurses until the one-argument overload ends it. A member
    // named twice does no harm, since its bit is merged with OR.
    return SetOf(member) | SetOf(more...);
}

class TWinControl;

// The published properties every visible control shares (AddControlProperties).
#define TCONTROL_PROPERTIES(P)                                                                            \
    P(publish, Left)                                                                                      \
    P(publish, Top)                                                                                       \
    P(publish, Width)                                                                                     \
    P(publish, Height)                                                                                    \
    P(plain, TAlign, Align, align_, TAlign::alNone, AlignType)                                            \
    P(plain, uint32_t, Anchors, anchors_, SetOf(TAnchorKind::akLeft, TAnchorKind::akTop), AnchorKindType) \
    P(custom, TColor, Color, color_, clWindow, &ColorIdents)                                              \
    P(plain, int, Cursor, cursor_, 0)                                                                     \
    P(plain, TDragMode, DragMode, dragMode_, TDragMode::dmManual, DragModeType)                           \
    P(plain, bool, Enabled, enabled_, true)                                                               \
    P(publish, Font)                                                                                      \
    P(plain, int, HelpContext, helpContext_, 0)                                                           \
    P(plain, std::string, Hint, hint_, "")                                                                \
    P(custom, bool, ParentColor, parentColor_, false)                                                     \
    P(custom, bool, ParentFont, parentFont_, true)                                                        \
    P(plain, bool, ParentShowHint, parentShowHint_, true)                                                 \
    P(custom, bool, ShowHint, showHint_, false)                                                           \
    P(plain, bool, Visible, visible_, true)                                                               \
    P(event, OnClick, onClick_)

class TControl : public TComponent {
    TAMARIN_CLASS(TControl, TCONTROL_PROPERTIES)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // The control keeps ownership. The result is null before a peer is set and again after
    // ReleasePeer.
    ControlPeer* Peer() const { return peer_.get(); }
    // Takes ownership and destroys the peer held before. Nothing is announced here, so a new peer
    // has to fetch the control's current state itself.
    void SetPeer(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;
    // TWinControl answers true; controls that do not derive from it keep this answer unless they
    // override it.
    virtual bool IsWindowed() const { return false; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The four single-value setters pass the other three bounds unchanged to the virtual
    // SetBounds, so a class that overrides SetBounds also catches these moves.
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);

    // Caption and Text are the same 8-bit (CP932) text.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& value);
    const std::string& Text() const { return text_; }
    // Goes through SetCaption so that both names share one stored text and one way of changing it.
    void SetText(const std::string& value) { SetCaption(value); }

    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* value);

    // Renaming outside loading also renames a caption that still equals the old name.
    void SetName(const std::string& name) override;

    // Scales position and size by m/d (and an own font); kinds of fixed size override.
    virtual void ChangeScale(int m, int d);
    // Takes the parent's font or colour when following it.
    virtual void ParentFontChanged();
    void ParentColorChanged();

protected:
    // Tells the peer, if any, that a published property changed.
    void Changed(const char* propertyName) override;
    virtual void FontChanged();
    void ReleasePeer() { peer_.reset(); }
    // Initial settings of a new control, without notifications.
    void InitBounds(int left, int top, int width, int height);
    void InitColor(TColor color, bool parentColor) {
        color_ = color;
        parentColor_ = parentColor;
    }
    bool captionFollowsName_ = true;

private:
    friend class TWinControl;
    std::unique_ptr<ControlPeer> peer_;
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string text_;
    std::unique_ptr<TFont> font_;
    bool takingParentFont_ = false;
};

// TabOrder and TabStop, published by the windowed classes that take the focus
// (AddTabProperties).
#define TWINCONTROL_TAB_PROPERTIES(P)               \
    P(publish, TabOrder)                            \
    P(plain, bool, TabStop, tabStop_, false)        \
    P(custom, bool, Ctl3D, ctl3D_, true)            \
    P(plain, bool, ParentCtl3D, parentCtl3D_, true)

class TWinControl : public TControl {
    TAMARIN_CLASS(TWinControl, TWINCONTROL_TAB_PROPERTIES)
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    bool IsWindowed() const override { return true; }

    // Children in z-order: controls without a window first, then windowed ones.
    int ControlCount() const { return static_cast<int>(graphicChildren_.size() + windowedChildren_.size()); }
    TControl* Controls(int index) const {
        const int graphics = static_cast<int>(graphicChildren_.size());
        if (index < graphics) return graphicChildren_.at(index);
        return windowedChildren_.at(index - graphics);
    }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    // Place in the parent's tab order; -1 without a parent. While the control's
    // record is being read a stored value is held aside for FixupTabList.
    int TabOrder() const;
    void SetTabOrder(int value);
    // Windowed children in tab order.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }
    // Puts the windowed children into their held tab orders (the slot rule).
    void FixupTabList();

    void ChangeScale(int m, int d) override;

protected:
    void FontChanged() override;
    void ScaleChildren(int m, int d);
    // For constructors: sets the starting value without going through SetTabStop.
    void InitTabStop(bool value) { tabStop_ = value; }
    void ColorChangedForChildren();
    // Derivation gives the base class no access to protected or private members declared here, so
    // TControl has to be named as a friend.
    friend class TControl;

private:
    void MoveInTabList(TWinControl* child, int position);

    std::vector<TControl*> graphicChildren_;
    std::vector<TWinControl*> windowedChildren_;
    std::vector<TWinControl*> tabList_;
    int heldTabOrder_ = -1;
};

// Keeps the inherited IsWindowed answer of false, so it has no place in a tab order and cannot
// hold children.
class TGraphicControl : public TControl {
    TAMARIN_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
};

// Adds no state or behaviour to TWinControl, just a class record of its own for classes such as
// TCustomPanel to derive from.
class TCustomControl : public TWinControl {
    TAMARIN_CLASS(TCustomControl)
public:
    explicit TCustomControl(TComponent* owner) : TWinControl(owner) {}
};

// The published properties of the two groups, for the classes that publish them.
template <class T>
ClassBuilder<T>& AddControlProperties(ClassBuilder<T>& b) {
    return b TAMARIN_REGISTER(TCONTROL_PROPERTIES);
}
template <class T>
ClassBuilder<T>& AddTabProperties(ClassBuilder<T>& b) {
    return b TAMARIN_REGISTER(TWINCONTROL_TAB_PROPERTIES);
}
