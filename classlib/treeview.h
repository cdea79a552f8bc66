// The tree view with its node list, filled from a stored tree-items payload.
#pragma once

#include <memory>
#include <vector>

#include "classlib/controls.h"

class TTreeNodes;

class TTreeNode {
public:
    TTreeNode(TTreeNodes* owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}
    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int index) const { return children_.at(index).get(); }
    int Level() const;
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool value) { expanded_ = value; }
    TTreeNode* AddChild();

    std::string text;  // 8-bit (CP932)
    int imageIndex = 0;
    int selectedIndex = 0;
    int stateIndex = -1;
    int overlayIndex = -1;
    int32_t data = 0;

private:
    friend class TTreeNodes;
    TTreeNodes* owner_;
    TTreeNode* parent_;
    bool expanded_ = false;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

class TTreeView;

class TTreeNodes : public TPersistent {
    TAMARIN_CLASS(TTreeNodes)
public:
    explicit TTreeNodes(TTreeView* owner) : owner_(owner) {}
    ~TTreeNodes() override;
    // Top-level nodes.
    int Count() const { return static_cast<int>(roots_.size()); }
    TTreeNode* Item(int index) const { return roots_.at(index).get(); }
    // All nodes, depth first.
    int TotalCount() const;
    TTreeNode* AddRoot();
    void Clear();
    // Replaces the nodes with copies of the source's (without recursion, as FreeNodes).
    void Assign(const TTreeNodes& source);
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    // "Data": a tree-items payload that replaces the nodes.
    bool ReadStreamProperty(const std::string& name, FormReader& reader) override;

private:
    void Changed();
    // Frees nodes without recursion, so that a deep tree cannot exhaust the stack.
    static void FreeNodes(std::vector<std::unique_ptr<TTreeNode>> nodes);
    TTreeView* owner_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    int updateCount_ = 0;
};

enum class TSortType { stNone, stData, stText, stBoth };
extern const EnumInfo SortTypeType;
enum class TMultiSelectStyles { msControlSelect, msShiftSelect, msVisibleOnly, msSiblingOnly };
extern const EnumInfo MultiSelectStyleType;

class TTreeView : public TWinControl {
    TAMARIN_CLASS(TTreeView)
public:
    explicit TTreeView(TComponent* owner);
    ~TTreeView() override;
    TTreeNodes* Items() const { return items_.get(); }
    void SetItems(TTreeNodes* value);
    bool AutoExpand() const { return autoExpand_; }
    void SetAutoExpand(bool value);
    int Indent() const { return indent_; }
    void SetIndent(int value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool value);
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool value);
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool value);
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    bool ToolTips() const { return toolTips_; }
    void SetToolTips(bool value);
    bool HotTrack() const { return hotTrack_; }
    void SetHotTrack(bool value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    uint32_t MultiSelectStyle() const { return multiSelectStyle_; }
    void SetMultiSelectStyle(uint32_t value);
    TSortType SortType() const { return sortType_; }
    void SetSortType(TSortType value);
    int ChangeDelay() const { return changeDelay_; }
    void SetChangeDelay(int value);
    bool RightClickSelect() const { return rightClickSelect_; }
    void SetRightClickSelect(bool value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);

private:
    friend class TTreeNodes;
    std::unique_ptr<TTreeNodes> items_;
    bool autoExpand_ = false;
    int indent_ = 19;
    bool readOnly_ = false;
    bool rowSelect_ = false;
    bool showButtons_ = true;
    bool showLines_ = true;
    bool showRoot_ = true;
    bool hideSelection_ = true;
    bool toolTips_ = true;
    bool hotTrack_ = false;
    bool multiSelect_ = false;
    uint32_t multiSelectStyle_ = 1u;  // msControlSelect
    TSortType sortType_ = TSortType::stNone;
    int changeDelay_ = 0;
    bool rightClickSelect_ = false;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
};
