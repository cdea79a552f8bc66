// The list view: columns (a collection) and items with sub-items, filled from a
// stored list-items payload.
#pragma once

#include <memory>
#include <vector>

#include "classlib/controls.h"

// TListColumn's published properties.
// Width: Every new column is 50 pixels wide.
#define TLISTCOLUMN_PROPERTIES(P)                                                         \
    P(plain, TAlignment, Alignment, alignment_, TAlignment::taLeftJustify, AlignmentType) \
    P(plain, bool, AutoSize, autoSize_, false)                                            \
    P(plain, std::string, Caption, caption_, {})                                          \
    P(plain, int, ImageIndex, imageIndex_, -1)                                            \
    P(plain, int, MaxWidth, maxWidth_, 0)                                                 \
    P(plain, int, MinWidth, minWidth_, 0)                                                 \
    P(plain, int, Width, width_, 50)

class TListColumn : public TCollectionItem {
    TAMARIN_CLASS(TListColumn, TLISTCOLUMN_PROPERTIES)
public:
    using TCollectionItem::TCollectionItem;
};

class TListColumns : public TCollection {
    TAMARIN_CLASS(TListColumns)
public:
    // The cast is unchecked and relies on NewItem below making TListColumn objects. A subclass
    // that makes another item type must change both together.
    TListColumn* Items(int index) const { return static_cast<TListColumn*>(Item(index)); }

protected:
    // Ownership of the new column passes to the caller; the column is given this collection as its
    // constructor argument.
    std::unique_ptr<TCollectionItem> NewItem() override { return std::make_unique<TListColumn>(this); }
};

// A plain value with no link back to the list or the view, so writing to a field by itself
// notifies nobody.
struct TListItem {
    std::string caption;  // 8-bit (CP932)
    int imageIndex = 0;
    int stateIndex = -1;
    int overlayIndex = -1;
    int32_t data = 0;
    std::vector<std::string> subItems;
    // Runs parallel to subItems: entry i belongs to sub-item i. The struct does not tie the two
    // lengths together, so code that adds or removes a sub-item must do the same here. Two
    // sub-items of which the second alone has image 3 give -1, 3.
    std::vector<int> subItemImages;  // one per sub-item, -1 for none
};

class TListView;

class TListItems : public TPersistent {
    TAMARIN_CLASS(TListItems)
public:
    explicit TListItems(TListView* owner) : owner_(owner) {}
    int Count() const { return static_cast<int>(items_.size()); }
    const TListItem& Item(int index) const { return items_.at(index); }
    TListItem& Add();
    void Clear();
    void Assign(const TListItems& source);

    // "Data": a list-items payload that replaces the items.
    bool ReadStreamProperty(const std::string& name, FormReader& reader) override;

private:
    // Back pointer, not owned: ownership runs the other way, from the view's unique_ptr to its
    // list.
    TListView* owner_;
    // Items are held by value, so growth of the vector may move them. A reference taken from Item
    // must not be kept across a later addition or clearing.
    std::vector<TListItem> items_;
};

TAMARIN_ENUM(TViewStyle, ViewStyleType, vsIcon, vsSmallIcon, vsList, vsReport);

// TListView's published properties.
#define TLISTVIEW_PROPERTIES(P)                                                                \
    P(creatable)                                                                               \
    P(group, Control)                                                                          \
    P(group, Tab)                                                                              \
    P(plain, int, AllocBy, allocBy_, 0)                                                        \
    P(plain, TBorderStyle, BorderStyle, borderStyle_, TBorderStyle::bsSingle, BorderStyleType) \
    P(plain, bool, Checkboxes, checkboxes_, false)                                             \
    P(plain, bool, ColumnClick, columnClick_, true)                                            \
    P(publish, Columns)                                                                        \
    P(plain, bool, FlatScrollBars, flatScrollBars_, false)                                     \
    P(plain, bool, FullDrag, fullDrag_, false)                                                 \
    P(plain, bool, GridLines, gridLines_, false)                                               \
    P(plain, bool, HideSelection, hideSelection_, true)                                        \
    P(plain, bool, HotTrack, hotTrack_, false)                                                 \
    P(publish, Items)                                                                          \
    P(plain, bool, MultiSelect, multiSelect_, false)                                           \
    P(plain, bool, OwnerData, ownerData_, false)                                               \
    P(plain, bool, OwnerDraw, ownerDraw_, false)                                               \
    P(plain, bool, ReadOnly, readOnly_, false)                                                 \
    P(plain, bool, RowSelect, rowSelect_, false)                                               \
    P(plain, bool, ShowColumnHeaders, showColumnHeaders_, true)                                \
    P(plain, TViewStyle, ViewStyle, viewStyle_, TViewStyle::vsIcon, ViewStyleType)

class TListView : public TWinControl {
    TAMARIN_CLASS(TListView, TLISTVIEW_PROPERTIES)
public:
    explicit TListView(TComponent* owner);
    ~TListView() override;
    TListColumns* Columns() const { return columns_.get(); }
    void SetColumns(TListColumns* value);
    TListItems* Items() const { return items_.get(); }
    void SetItems(TListItems* value);

private:
    friend class TListItems;
    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
};
