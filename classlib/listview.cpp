#include "classlib/listview.h"

#include "stream/payloads.h"
#include "stream/reader.h"


TAMARIN_CLASS_INFO(TListColumn, TCollectionItem, "ComCtrls", TLISTCOLUMN_PROPERTIES)

TAMARIN_CLASS_INFO(TListColumns, TCollection, "ComCtrls", TAMARIN_NO_PROPERTIES)

TAMARIN_CLASS_INFO(TListItems, TPersistent, "ComCtrls", TAMARIN_NO_PROPERTIES)

TListItem& TListItems::Add() {
    items_.emplace_back();
    // The notice goes out while the item is still blank, and the item's fields are plain members
    // that report nothing when set afterwards. A list without an owner changes silently.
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

// Handles the one property that is not published. The result tells the caller whether the name was
// taken.
bool TListItems::ReadStreamProperty(const std::string& name, FormReader& reader) {
    // Returns before the reader is touched, so the value of an unknown property is still there to
    // be read.
    if (!SameText(name, "Data")) return false;
    // Decoded in full before the old items are cleared; should decoding throw, the list stays as
    // it was.
    std::vector<ListItemData> decoded = DecodeListItems(reader.ReadBinary());
    items_.clear();
    for (ListItemData& d : decoded) {
        TListItem item;
        // The strings are moved out, since the decoded records are discarded after the loop.
        item.caption = std::move(d.caption);
        item.imageIndex = d.imageIndex;
        item.overlayIndex = d.overlayIndex;
        item.stateIndex = d.stateIndex;
        item.data = d.data;
        item.subItems = std::move(d.subItems);
        // Copied element by element through iterators, which allows the two containers to differ
        // in type.
        item.subItemImages.assign(d.subItemImages.begin(), d.subItemImages.end());
        // Leaves exactly one image index per sub-item: three sub-items with one index give that
        // index, -1, -1, while surplus indexes are cut off. The size must come from item.subItems,
        // because the decoded list has just been moved from.
        item.subItemImages.resize(item.subItems.size(), -1);
        items_.push_back(std::move(item));
    }
    // One notification for the whole block instead of one per item.
    if (owner_) owner_->Changed(prop::Items);
    return true;
}

TAMARIN_CLASS_INFO(TListView, TWinControl, "ComCtrls", TLISTVIEW_PROPERTIES)

TListView::TListView(TComponent* owner)
    : TWinControl(owner), columns_(std::make_unique<TListColumns>()), items_(std::make_unique<TListItems>(this)) {
    InitBounds(0, 0, 250, 150);
    InitColor(clWindow, false);
    InitTabStop(true);
    // Installed last, so nothing done earlier in construction can reach it. Capturing this is
    // sound as the view owns the columns and they do not outlive it.
    columns_->SetOnChange([this] { Changed(prop::Columns); });
}

TListView::~TListView() {
    // Must come first, while the columns and items still exist: members are destroyed after this
    // body, and the base class only after them.
    ReleasePeer();
    // The items point back to the view, so they go while it is still whole.
    items_.reset();
}

void TListView::SetColumns(TListColumns* value) {
    if (value) columns_->Assign(*value);
}

// Copying item lists is not supported; only the item list itself is accepted.
void TListView::SetItems(TListItems* value) {
    if (value) items_->Assign(*value);
}

