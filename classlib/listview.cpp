#include "classlib/listview.h"

#include "stream/payloads.h"
#include "stream/reader.h"

const EnumInfo ViewStyleType{"TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"}};

#define SETTER(Class, Name, Type, member) \
    void Class::Set##Name(Type value) {   \
        if (member == value) return;      \
        member = value;                   \
        Changed(#Name);                   \
    }
#define ITEM_SETTER(Class, Name, Type, member) \
    void Class::Set##Name(Type value) {        \
        member = value;                        \
        Changed();                             \
    }

const ClassInfo& TListColumn::StaticClass() {
    using C = TListColumn;
    static const auto info = ClassBuilder<C>("TListColumn", &TCollectionItem::StaticClass(), "ComCtrls")
                                 .Enum("Alignment", AlignmentType, &C::Alignment, &C::SetAlignment)
                                 .Bool("AutoSize", &C::AutoSize, &C::SetAutoSize)
                                 .String("Caption", &C::Caption, &C::SetCaption)
                                 .Integer("ImageIndex", &C::ImageIndex, &C::SetImageIndex)
                                 .Integer("MaxWidth", &C::MaxWidth, &C::SetMaxWidth)
                                 .Integer("MinWidth", &C::MinWidth, &C::SetMinWidth)
                                 .Integer("Width", &C::Width, &C::SetWidth)
                                 .Build();
    return *info;
}

ITEM_SETTER(TListColumn, Caption, const std::string&, caption_)
ITEM_SETTER(TListColumn, Width, int, width_)
ITEM_SETTER(TListColumn, Alignment, TAlignment, alignment_)
ITEM_SETTER(TListColumn, AutoSize, bool, autoSize_)
ITEM_SETTER(TListColumn, ImageIndex, int, imageIndex_)
ITEM_SETTER(TListColumn, MinWidth, int, minWidth_)
ITEM_SETTER(TListColumn, MaxWidth, int, maxWidth_)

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
    if (owner_) owner_->Changed("Items");
    return items_.back();
}

void TListItems::Clear() {
    items_.clear();
    if (owner_) owner_->Changed("Items");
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
    if (owner_) owner_->Changed("Items");
    return true;
}

const ClassInfo& TListView::StaticClass() {
    using L = TListView;
    static const auto info = [] {
        ClassBuilder<L> b("TListView", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Integer("AllocBy", &L::AllocBy, &L::SetAllocBy)
            .Enum("BorderStyle", BorderStyleType, &L::BorderStyle, &L::SetBorderStyle)
            .Bool("Checkboxes", &L::Checkboxes, &L::SetCheckboxes)
            .Bool("ColumnClick", &L::ColumnClick, &L::SetColumnClick)
            .Object("Columns", &L::Columns, &L::SetColumns)
            .Bool("FlatScrollBars", &L::FlatScrollBars, &L::SetFlatScrollBars)
            .Bool("FullDrag", &L::FullDrag, &L::SetFullDrag)
            .Bool("GridLines", &L::GridLines, &L::SetGridLines)
            .Bool("HideSelection", &L::HideSelection, &L::SetHideSelection)
            .Bool("HotTrack", &L::HotTrack, &L::SetHotTrack)
            .Object("Items", &L::Items, &L::SetItems)
            .Bool("MultiSelect", &L::MultiSelect, &L::SetMultiSelect)
            .Bool("OwnerData", &L::OwnerData, &L::SetOwnerData)
            .Bool("OwnerDraw", &L::OwnerDraw, &L::SetOwnerDraw)
            .Bool("ReadOnly", &L::ReadOnly, &L::SetReadOnly)
            .Bool("RowSelect", &L::RowSelect, &L::SetRowSelect)
            .Bool("ShowColumnHeaders", &L::ShowColumnHeaders, &L::SetShowColumnHeaders)
            .Enum("ViewStyle", ViewStyleType, &L::ViewStyle, &L::SetViewStyle);
        return b.Build();
    }();
    return *info;
}

TListView::TListView(TComponent* owner)
    : TWinControl(owner), columns_(std::make_unique<TListColumns>()), items_(std::make_unique<TListItems>(this)) {
    InitBounds(0, 0, 250, 150);
    InitColor(clWindow, false);
    InitTabStop(true);
    columns_->SetOnChange([this] { Changed("Columns"); });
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
void TListView::SetItems(TListItems*) {}

SETTER(TListView, ViewStyle, TViewStyle, viewStyle_)
SETTER(TListView, GridLines, bool, gridLines_)
SETTER(TListView, MultiSelect, bool, multiSelect_)
SETTER(TListView, ReadOnly, bool, readOnly_)
SETTER(TListView, RowSelect, bool, rowSelect_)
SETTER(TListView, ShowColumnHeaders, bool, showColumnHeaders_)
SETTER(TListView, ColumnClick, bool, columnClick_)
SETTER(TListView, HideSelection, bool, hideSelection_)
SETTER(TListView, Checkboxes, bool, checkboxes_)
SETTER(TListView, HotTrack, bool, hotTrack_)
SETTER(TListView, BorderStyle, TBorderStyle, borderStyle_)
