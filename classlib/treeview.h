// The tree view with its node list, filled from a stored tree-items payload.
#pragma once

#include <memory>
#include <vector>

#include "classlib/controls.h"

class TTreeNodes;

// One node of the tree. It owns its children and points back, without owning, to its list and its
// parent. Its public fields and expanded state are plain data: changing them sends no notice to
// the view.
class TTreeNode {
public:
    // A null parent marks a top-level node: AddRoot passes null, AddChild passes the node it is
    // called on.
    TTreeNode(TTreeNodes* owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}
    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    // at() throws std::out_of_range for a bad index, including a negative one, which converts to a
    // huge unsigned value.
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
    // FreeNodes destroys a parent before its children, so this pointer must not be followed while
    // nodes are being freed.
    TTreeNode* parent_;
    bool expanded_ = false;
    // Held by unique_ptr so that node addresses, which AddChild returns and parent_ stores,
    // survive growth of the vector.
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
    // Not owned. May be null, in which case Changed does nothing.
    TTreeView* owner_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    int updateCount_ = 0;
};

TAMARIN_ENUM(TSortType, SortTypeType, stNone, stData, stText, stBoth);
TAMARIN_ENUM(TMultiSelectStyles, MultiSelectStyleType, msControlSelect, msShiftSelect, msVisibleOnly, msSiblingOnly);

// TTreeView's published properties.
#define TTREEVIEW_PROPERTIES(P)                                                                                               \
    P(creatable)                                                                                                              \
    P(group, Control)                                                                                                         \
    P(group, Tab)                                                                                                             \
    P(plain, bool, AutoExpand, autoExpand_, false)                                                                            \
    P(plain, TBorderStyle, BorderStyle, borderStyle_, TBorderStyle::bsSingle, BorderStyleType)                                \
    P(plain, int, ChangeDelay, changeDelay_, 0)                                                                               \
    P(plain, bool, HideSelection, hideSelection_, true)                                                                       \
    P(plain, bool, HotTrack, hotTrack_, false)                                                                                \
    P(plain, int, Indent, indent_, 19)                                                                                        \
    P(publish, Items)                                                                                                         \
    P(plain, bool, MultiSelect, multiSelect_, false)                                                                          \
    P(plain, uint32_t, MultiSelectStyle, multiSelectStyle_, SetOf(TMultiSelectStyles::msControlSelect), MultiSelectStyleType) \
    P(plain, bool, ReadOnly, readOnly_, false)                                                                                \
    P(plain, bool, RightClickSelect, rightClickSelect_, false)                                                                \
    P(plain, bool, RowSelect, rowSelect_, false)                                                                              \
    P(plain, bool, ShowButtons, showButtons_, true)                                                                           \
    P(plain, bool, ShowLines, showLines_, true)                                                                               \
    P(plain, bool, ShowRoot, showRoot_, true)                                                                                 \
    P(plain, TSortType, SortType, sortType_, TSortType::stNone, SortTypeType)                                                 \
    P(plain, bool, ToolTips, toolTips_, true)

class TTreeView : public TWinControl {
    TAMARIN_CLASS(TTreeView, TTREEVIEW_PROPERTIES)
public:
    explicit TTreeView(TComponent* owner);
    ~TTreeView() override;
    TTreeNodes* Items() const { return items_.get(); }
    void SetItems(TTreeNodes* value);

private:
    friend class TTreeNodes;
    std::unique_ptr<TTreeNodes> items_;
};
