// The list view: columns (a collection) and items with sub-items, filled from a
// stored list-items payload.
#pragma once

#include <memory>
#include <vector>

#include "classlib/controls.h"

class TListColumn : public TCollectionItem {
    TAMARIN_CLASS(TListColumn)
public:
    using TCollectionItem::TCollectionItem;
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    // Every new column is 50 pixels wide.
    int Width() const { return width_; }
    void SetWidth(int value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int value);
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int value);

private:
    std::string caption_;
    int width_ = 50;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoSize_ = false;
    int imageIndex_ = -1;
    int minWidth_ = 0;
    int maxWidth_ = 0;
};

class TListColumns : public TCollection {
    TAMARIN_CLASS(TListColumns)
public:
    TListColumn* Items(int index) const { return static_cast<TListColumn*>(Item(index)); }

protected:
    std::unique_ptr<TCollectionItem> NewItem() override { return std::make_unique<TListColumn>(this); }
};

struct TListItem {
    std::string caption;  // 8-bit (CP932)
    int imageIndex = 0;
    int stateIndex = -1;
    int overlayIndex = -1;
    int32_t data = 0;
    std::vector<std::string> subItems;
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
    TListView* owner_;
    std::vector<TListItem> items_;
};

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
extern const EnumInfo ViewStyleType;

class TListView : public TWinControl {
    TAMARIN_CLASS(TListView)
public:
    explicit TListView(TComponent* owner);
    ~TListView() override;
    TListColumns* Columns() const { return columns_.get(); }
    void SetColumns(TListColumns* value);
    TListItems* Items() const { return items_.get(); }
    void SetItems(TListItems* value);
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle value);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool value);
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool value);
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool value);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool value);
    bool FlatScrollBars() const { return flatScrollBars_; }
    void SetFlatScrollBars(bool value);
    bool FullDrag() const { return fullDrag_; }
    void SetFullDrag(bool value);
    bool OwnerData() const { return ownerData_; }
    void SetOwnerData(bool value);
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool value);
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);

private:
    friend class TListItems;
    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = TViewStyle::vsIcon;
    bool gridLines_ = false;
    bool multiSelect_ = false;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool showColumnHeaders_ = true;
    bool columnClick_ = true;
    bool hideSelection_ = true;
    bool checkboxes_ = false;
    bool hotTrack_ = false;
    bool flatScrollBars_ = false;
    bool fullDrag_ = false;
    bool ownerData_ = false;
    bool ownerDraw_ = false;
    int allocBy_ = 0;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};
