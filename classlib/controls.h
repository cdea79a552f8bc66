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
    virtual ~ControlPeer() = default;
    virtual void PropertyChanged(const char* name) = 0;
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
extern const EnumInfo AlignType;
enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
extern const EnumInfo AnchorKindType;
enum class TDragMode { dmManual, dmAutomatic };
extern const EnumInfo DragModeType;
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
extern const EnumInfo AlignmentType;
enum class TBorderStyle { bsNone, bsSingle };
extern const EnumInfo BorderStyleType;
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
extern const EnumInfo ScrollStyleType;

// The bit of a set member.
template <class E>
constexpr uint32_t SetOf(E member) {
    return 1u << static_cast<int>(member);
}
template <class E, class... More>
constexpr uint32_t SetOf(E member, More... more) {
    return SetOf(member) | SetOf(more...);
}

class TWinControl;

class TControl : public TComponent {
    TAMARIN_CLASS(TControl)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    ControlPeer* Peer() const { return peer_.get(); }
    void SetPeer(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;
    virtual bool IsWindowed() const { return false; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);

    // Caption and Text are the same 8-bit (CP932) text.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& value);
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value) { SetCaption(value); }

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* value);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);
    uint32_t Anchors() const { return anchors_; }
    void SetAnchors(uint32_t value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool value);
    int Cursor() const { return cursor_; }
    void SetCursor(int value);
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode value);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int value);
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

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
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool takingParentFont_ = false;
    TAlign align_ = TAlign::alNone;
    uint32_t anchors_ = SetOf(TAnchorKind::akLeft, TAnchorKind::akTop);
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    int cursor_ = 0;
    TDragMode dragMode_ = TDragMode::dmManual;
    int helpContext_ = 0;
    TNotifyEvent onClick_;
};

class TWinControl : public TControl {
    TAMARIN_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    bool IsWindowed() const override { return true; }

    // Children in z-order: controls without a window first, then windowed ones.
    int ControlCount() const { return static_cast<int>(graphicChildren_.size() + windowedChildren_.size()); }
    TControl* Controls(int index) const;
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
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool value);

    void ChangeScale(int m, int d) override;

protected:
    void FontChanged() override;
    void ScaleChildren(int m, int d);
    void InitTabStop(bool value) { tabStop_ = value; }
    void ColorChangedForChildren();
    friend class TControl;

private:
    void MoveInTabList(TWinControl* child, int position);

    std::vector<TControl*> graphicChildren_;
    std::vector<TWinControl*> windowedChildren_;
    std::vector<TWinControl*> tabList_;
    int heldTabOrder_ = -1;
    bool tabStop_ = false;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
};

class TGraphicControl : public TControl {
    TAMARIN_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
};

class TCustomControl : public TWinControl {
    TAMARIN_CLASS(TCustomControl)
public:
    explicit TCustomControl(TComponent* owner) : TWinControl(owner) {}
};

// Adds the published properties every visible control class shares.
template <class T>
ClassBuilder<T>& AddControlProperties(ClassBuilder<T>& b) {
    return b.Integer(prop::Left, &TControl::Left, &TControl::SetLeft)
        .Integer(prop::Top, &TControl::Top, &TControl::SetTop)
        .Integer(prop::Width, &TControl::Width, &TControl::SetWidth)
        .Integer(prop::Height, &TControl::Height, &TControl::SetHeight)
        .Enum(prop::Align, AlignType, &TControl::Align, &TControl::SetAlign)
        .Set(prop::Anchors, AnchorKindType, &TControl::Anchors, &TControl::SetAnchors)
        .Integer(prop::Color, &TControl::Color, &TControl::SetColor, &ColorIdents)
        .Integer(prop::Cursor, &TControl::Cursor, &TControl::SetCursor)
        .Enum(prop::DragMode, DragModeType, &TControl::DragMode, &TControl::SetDragMode)
        .Bool(prop::Enabled, &TControl::Enabled, &TControl::SetEnabled)
        .Object(prop::Font, &TControl::Font, &TControl::SetFont)
        .Integer(prop::HelpContext, &TControl::HelpContext, &TControl::SetHelpContext)
        .String(prop::Hint, &TControl::Hint, &TControl::SetHint)
        .Bool(prop::ParentColor, &TControl::ParentColor, &TControl::SetParentColor)
        .Bool(prop::ParentFont, &TControl::ParentFont, &TControl::SetParentFont)
        .Bool(prop::ParentShowHint, &TControl::ParentShowHint, &TControl::SetParentShowHint)
        .Bool(prop::ShowHint, &TControl::ShowHint, &TControl::SetShowHint)
        .Bool(prop::Visible, &TControl::Visible, &TControl::SetVisible)
        .Event(prop::OnClick, &TControl::OnClick, &TControl::SetOnClick);
}

// TabOrder and TabStop, published by the windowed classes that take the focus.
template <class T>
ClassBuilder<T>& AddTabProperties(ClassBuilder<T>& b) {
    return b.Integer(prop::TabOrder, &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .Bool(prop::TabStop, &TWinControl::TabStop, &TWinControl::SetTabStop)
        .Bool(prop::Ctl3D, &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
        .Bool(prop::ParentCtl3D, &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D);
}
