#include "classlib/controls.h"

#include <algorithm>


// ---- TControl

const ClassInfo& TControl::StaticClass() {
    static const auto info = ClassBuilder<TControl>("TControl", &TComponent::StaticClass(), "Controls").Build();
    return *info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    font_->SetOnChange([this] { FontChanged(); });
}

// SetParent comes last and takes the control out of its parent's lists, so the parent keeps no
// dangling pointer.
TControl::~TControl() {
    ReleasePeer();
    DestroyComponents();
    SetParent(nullptr);
}

void TControl::Changed(const char* propertyName) {
    if (peer_) peer_->PropertyChanged(propertyName);
}

void TControl::InitBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TControl::SetParent(TWinControl* parent) {
    // Beyond this check, parent_ is changed only by RemoveControl and InsertControl. The font and
    // color are taken over last because both steps read the new parent_.
    if (parent == parent_) return;
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
    Changed(prop::Parent);
    if (parent_) {
        if (parentFont_) ParentFontChanged();
        if (parentColor_) ParentColorChanged();
    }
}

void TControl::SetParentComponent(TComponent* parent) {
    if (auto* windowed = dynamic_cast<TWinControl*>(parent)) SetParent(windowed);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // The differences are noted first and all four fields stored before any notification, so a
    // peer reacting to Left already sees the new width and height.
    const bool l = left != left_, t = top != top_, w = width != width_, h = height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (l) Changed(prop::Left);
    if (t) Changed(prop::Top);
    if (w) Changed(prop::Width);
    if (h) Changed(prop::Height);
}

void TControl::SetCaption(const std::string& value) {
    if (Assign(text_, value)) Changed(prop::Caption);
}

// A colour of its own: no longer the parent's.
void TControl::SetColor(TColor value) {
    if (!Assign(color_, value)) return;
    Changed(prop::Color);
    if (Assign(parentColor_, false)) Changed(prop::ParentColor);
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->ColorChangedForChildren();
}

void TControl::SetParentColor(bool value) {
    if (!Assign(parentColor_, value)) return;
    Changed(prop::ParentColor);
    if (value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!parentColor_ || !parent_) return;
    if (parent_->Color() != color_) {
        color_ = parent_->Color();
        Changed(prop::Color);
        if (auto* self = dynamic_cast<TWinControl*>(this)) self->ColorChangedForChildren();
    }
}

void TControl::SetFont(TFont* value) {
    // Copies the settings into the control's own font object; the caller keeps its font. Null and
    // the control's own font are ignored.
    if (value && value != font_.get()) font_->Assign(*value);
}

void TControl::SetParentFont(bool value) {
    if (!Assign(parentFont_, value)) return;
    Changed(prop::ParentFont);
    if (value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_ || font_->SameAs(*parent_->Font())) return;
    // Assign triggers the font's change callback, which leads to FontChanged. Without this flag,
    // that would look like a font set by hand and clear parentFont_, cutting the control off from
    // later parent changes.
    takingParentFont_ = true;
    font_->Assign(*parent_->Font());
    takingParentFont_ = false;
}

void TControl::FontChanged() {
    Changed(prop::Font);
    if (!takingParentFont_ && Assign(parentFont_, false)) Changed(prop::ParentFont);
}


void TControl::SetShowHint(bool value) {
    if (!Assign(showHint_, value)) return;
    Changed(prop::ShowHint);
    if (Assign(parentShowHint_, false)) Changed(prop::ParentShowHint);
}




void TControl::SetName(const std::string& name) {
    // Decided before the name changes, since it compares the old name with the caption. Renaming
    // Button1 to OkButton also changes a caption of Button1, but leaves a caption of Save alone.
    const bool renameCaption = captionFollowsName_ && !HasState(csLoading) && !Name().empty() && Name() == text_;
    TComponent::SetName(name);
    if (renameCaption) SetCaption(name);
}

void TControl::ChangeScale(int m, int d) {
    SetBounds(ScaleRound(left_, m, d), ScaleRound(top_, m, d), ScaleRound(width_, m, d), ScaleRound(height_, m, d));
    // A font taken from the parent is skipped, because it follows when the parent's font is scaled
    // and would otherwise be scaled twice.
    if (!parentFont_) font_->SetHeight(ScaleRound(font_->Height(), m, d));
}

// ---- TWinControl

const ClassInfo& TWinControl::StaticClass() {
    static const auto info = ClassBuilder<TWinControl>("TWinControl", &TControl::StaticClass(), "Controls").Build();
    return *info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Each deleted child removes itself from these lists through SetParent(nullptr) in ~TControl,
// which is what makes the loops end.
TWinControl::~TWinControl() {
    ReleasePeer();
    DestroyComponents();
    // Children that are owned elsewhere go with their parent.
    while (!windowedChildren_.empty()) delete windowedChildren_.back();
    while (!graphicChildren_.empty()) delete graphicChildren_.back();
}

void TWinControl::InsertControl(TControl* control) {
    control->parent_ = this;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        windowedChildren_.push_back(windowed);
        tabList_.push_back(windowed);
    } else {
        graphicChildren_.push_back(control);
    }
}

void TWinControl::RemoveControl(TControl* control) {
    auto drop = [control](auto& list) {
        auto it = std::find(list.begin(), list.end(), control);
        if (it != list.end()) list.erase(it);
    };
    drop(windowedChildren_);
    drop(tabList_);
    drop(graphicChildren_);
    control->parent_ = nullptr;
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (HasState(csReading)) {
        heldTabOrder_ = value;
        return;
    }
    if (!Parent()) return;
    const int before = TabOrder();
    Parent()->MoveInTabList(this, value);
    if (TabOrder() != before) Changed(prop::TabOrder);
}

void TWinControl::MoveInTabList(TWinControl* child, int position) {
    auto it = std::find(tabList_.begin(), tabList_.end(), child);
    if (it == tabList_.end()) return;
    tabList_.erase(it);
    const int count = static_cast<int>(tabList_.size());
    // The position counts places after the child has been taken out; anything out of range means
    // the end. Moving A to 2 in A, B, C gives B, C, A.
    if (position < 0 || position > count) position = count;
    tabList_.insert(tabList_.begin() + position, child);
}

// Sorts the children into slots by held order first, because moving them while walking tabList_
// would disturb the loop. Held orders 2, 0, 1 for A, B, C give B, C, A. Orders out of range are
// skipped, and of two equal ones the later child gets the slot.
void TWinControl::FixupTabList() {
    const int count = static_cast<int>(tabList_.size());
    std::vector<TWinControl*> slots(static_cast<size_t>(count), nullptr);
    for (TWinControl* child : tabList_) {
        const int order = child->heldTabOrder_;
        if (order >= 0 && order < count) slots[static_cast<size_t>(order)] = child;
    }
    for (int i = 0; i < count; ++i)
        if (slots[static_cast<size_t>(i)]) MoveInTabList(slots[static_cast<size_t>(i)], i);
}


void TWinControl::SetCtl3D(bool value) {
    if (!Assign(ctl3D_, value)) return;
    Changed(prop::Ctl3D);
    if (Assign(parentCtl3D_, false)) Changed(prop::ParentCtl3D);
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* c : graphicChildren_) c->ParentFontChanged();
    for (TControl* c : windowedChildren_) c->ParentFontChanged();
}

void TWinControl::ColorChangedForChildren() {
    for (TControl* c : graphicChildren_) c->ParentColorChanged();
    for (TControl* c : windowedChildren_) c->ParentColorChanged();
}

void TWinControl::ChangeScale(int m, int d) {
    // Scaling its own font first passes the result on to children that use the parent font;
    // ScaleChildren then leaves their fonts alone.
    TControl::ChangeScale(m, d);
    ScaleChildren(m, d);
}

void TWinControl::ScaleChildren(int m, int d) {
    for (TControl* c : graphicChildren_) c->ChangeScale(m, d);
    for (TControl* c : windowedChildren_) c->ChangeScale(m, d);
}

const ClassInfo& TGraphicControl::StaticClass() {
    static const auto info =
        ClassBuilder<TGraphicControl>("TGraphicControl", &TControl::StaticClass(), "Controls").Build();
    return *info;
}

const ClassInfo& TCustomControl::StaticClass() {
    static const auto info =
        ClassBuilder<TCustomControl>("TCustomControl", &TWinControl::StaticClass(), "Controls").Build();
    return *info;
}
