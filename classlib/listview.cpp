#include "classlib/listview.h"

#include "stream/payloads.h"
#include "stream/reader.h"

const EnumInfo ViewStyleType{"TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"}};

const ClassInfo& TListColumn::StaticClass() {
    using C = TListColumn;
    static const auto info = ClassBuilder<C>("TListColumn", &TCollectionItem::StaticClass(), "ComCtrls")
                                 .Enum(prop::Alignment, AlignmentType, &C::Alignment, &C::SetAlignment)
                                 .Bool(prop::AutoSize, &C::AutoSize, &C::SetAutoSize)
                                 .String(prop::Caption, &C::Caption, &C::SetCaption)
                                 .Integer(prop::ImageIndex, &C::ImageIndex, &C::SetImageIndex)
                                 .Integer(prop::MaxWidth, &C::MaxWidth, &C::SetMaxWidth)
                                 .Integer(prop::MinWidth, &C::MinWidth, &C::SetMinWidth)
                                 .Integer(prop::Width, &C::Width, &C::SetWidth)
                                 .Build();
    return *info;
}

TAMARIN_SETTER(TListColumn, Caption, const std::string&, caption_)
TAMARIN_SETTER(TListColumn, Width, int, width_)
TAMARIN_SETTER(TListColumn, Alignment, TAlignment, alignment_)
TAMARIN_SETTER(TListColumn, AutoSize, bool, autoSize_)
TAMARIN_SETTER(TListColumn, ImageIndex, int, imageIndex_)
TAMARIN_SETTER(TListColumn, MinWidth, int, minWidth_)
TAMARIN_SETTER(TListColumn, MaxWidth, int, maxWidth_)

const ClassInfo& TListColumns::StaticClass() {
    static const auto info = ClassBuilder<TListColumns>("TListColumns", &TCollection::StaticClass(), "ComCtrls").Build();
    return *info;
}

const ClassInfo& TListItems::StaticClass() {
    static const auto info = ClassBuilder<TListItems>("TListItems", &TPersistent::StaticClass(), "ComCtrls").Build();
    return *info;
}

TListItem& TListItems::Add() {
    items_.emplace_back();
    if (owner_) owner_->Changed(prop::Items);
    return items_.back();
}

void TListItems::Clear() {
    items_.clear();
    if (owner_) owner_->Changed(prop::Items);
}

void TListItems::Assign(const TListItems& source) {
    if (&source == this) return;
    items_ = source.items_;
    if (owner_) owner_->Changed(prop::Items);
}

bool TListItems::ReadStreamProperty(const std::string& name, FormReader& reader) {
    if (!SameText(name, "Data")) return false;
    std::vector<ListItemData> decoded = DecodeListItems(reader.ReadBinary());
    items_.clear();
    for (ListItemData& d : decoded) {
        TListItem item;
        item.caption = std::move(d.caption);
        item.imageIndex = d.imageIndex;
        item.overlayIndex = d.overlayIndex;
        item.stateIndex = d.stateIndex;
        item.data = d.data;
        item.subItems = std::move(d.subItems);
        item.subItemImages.assign(d.subItemImages.begin(), d.subItemImages.end());
        item.subItemImages.resize(item.subItems.size(), -1);
        items_.push_back(std::move(item));
    }
    if (owner_) owner_->Changed(prop::Items);
    return true;
}

const ClassInfo& TListView::StaticClass() {
    using L = TListView;
    static const auto info = [] {
        ClassBuilder<L> b("TListView", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Integer(prop::AllocBy, &L::AllocBy, &L::SetAllocBy)
            .Enum(prop::BorderStyle, BorderStyleType, &L::BorderStyle, &L::SetBorderStyle)
            .Bool(prop::Checkboxes, &L::Checkboxes, &L::SetCheckboxes)
            .Bool(prop::ColumnClick, &L::ColumnClick, &L::SetColumnClick)
            .Object(prop::Columns, &L::Columns, &L::SetColumns)
            .Bool(prop::FlatScrollBars, &L::FlatScrollBars, &L::SetFlatScrollBars)
            .Bool(prop::FullDrag, &L::FullDrag, &L::SetFullDrag)
            .Bool(prop::GridLines, &L::GridLines, &L::SetGridLines)
            .Bool(prop::HideSelection, &L::HideSelection, &L::SetHideSelection)
            .Bool(prop::HotTrack, &L::HotTrack, &L::SetHotTrack)
            .Object(prop::Items, &L::Items, &L::SetItems)
            .Bool(prop::MultiSelect, &L::MultiSelect, &L::SetMultiSelect)
            .Bool(prop::OwnerData, &L::OwnerData, &L::SetOwnerData)
            .Bool(prop::OwnerDraw, &L::OwnerDraw, &L::SetOwnerDraw)
            .Bool(prop::ReadOnly, &L::ReadOnly, &L::SetReadOnly)
            .Bool(prop::RowSelect, &L::RowSelect, &L::SetRowSelect)
            .Bool(prop::ShowColumnHeaders, &L::ShowColumnHeaders, &L::SetShowColumnHeaders)
            .Enum(prop::ViewStyle, ViewStyleType, &L::ViewStyle, &L::SetViewStyle);
        return b.Build();
    }();
    return *info;
}

TListView::TListView(TComponent* owner)
    : TWinControl(owner), columns_(std::make_unique<TListColumns>()), items_(std::make_unique<TListItems>(this)) {
    InitBounds(0, 0, 250, 150);
    InitColor(clWindow, false);
    InitTabStop(true);
    columns_->SetOnChange([this] { Changed(prop::Columns); });
}

TListView::~TListView() {
    ReleasePeer();
    items_.reset();
}

void TListView::SetColumns(TListColumns* value) {
    if (!value || value == columns_.get()) return;
    columns_->BeginUpdate();
    columns_->Clear();
    for (int i = 0; i < value->Count(); ++i) {
        auto* column = static_cast<TListColumn*>(columns_->Add());
        const TListColumn* from = value->Items(i);
        column->SetCaption(from->Caption());
        column->SetWidth(from->Width());
        column->SetAlignment(from->Alignment());
        column->SetAutoSize(from->AutoSize());
        column->SetImageIndex(from->ImageIndex());
        column->SetMinWidth(from->MinWidth());
        column->SetMaxWidth(from->MaxWidth());
    }
    columns_->EndUpdate();
}

// Copying item lists is not supported; only the item list itself is accepted.
void TListView::SetItems(TListItems* value) {
    if (value) items_->Assign(*value);
}

TAMARIN_SETTER(TListView, ViewStyle, TViewStyle, viewStyle_)
TAMARIN_SETTER(TListView, GridLines, bool, gridLines_)
TAMARIN_SETTER(TListView, MultiSelect, bool, multiSelect_)
TAMARIN_SETTER(TListView, ReadOnly, bool, readOnly_)
TAMARIN_SETTER(TListView, RowSelect, bool, rowSelect_)
TAMARIN_SETTER(TListView, ShowColumnHeaders, bool, showColumnHeaders_)
TAMARIN_SETTER(TListView, ColumnClick, bool, columnClick_)
TAMARIN_SETTER(TListView, HideSelection, bool, hideSelection_)
TAMARIN_SETTER(TListView, Checkboxes, bool, checkboxes_)
TAMARIN_SETTER(TListView, HotTrack, bool, hotTrack_)
TAMARIN_SETTER(TListView, BorderStyle, TBorderStyle, borderStyle_)
TAMARIN_SETTER(TListView, FlatScrollBars, bool, flatScrollBars_)
TAMARIN_SETTER(TListView, FullDrag, bool, fullDrag_)
TAMARIN_SETTER(TListView, OwnerData, bool, ownerData_)
TAMARIN_SETTER(TListView, OwnerDraw, bool, ownerDraw_)
TAMARIN_SETTER(TListView, AllocBy, int, allocBy_)
