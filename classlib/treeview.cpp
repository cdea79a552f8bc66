#include "classlib/treeview.h"

#include "stream/payloads.h"
#include "stream/reader.h"

const EnumInfo SortTypeType{"TSortType", {"stNone", "stData", "stText", "stBoth"}};
const EnumInfo MultiSelectStyleType{"TMultiSelectStyles",
                                    {"msControlSelect", "msShiftSelect", "msVisibleOnly", "msSiblingOnly"}};

#define SETTER(Class, Name, Type, member) \
    void Class::Set##Name(Type value) {   \
        if (member == value) return;      \
        member = value;                   \
        Changed(#Name);                   \
    }

TTreeNode* TTreeNode::AddChild() {
    children_.push_back(std::make_unique<TTreeNode>(owner_, this));
    return children_.back().get();
}

const ClassInfo& TTreeNodes::StaticClass() {
    static const auto info = ClassBuilder<TTreeNodes>("TTreeNodes", &TPersistent::StaticClass(), "ComCtrls").Build();
    return *info;
}

int TTreeNode::Level() const {
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

TTreeNodes::~TTreeNodes() { FreeNodes(std::move(roots_)); }

void TTreeNodes::FreeNodes(std::vector<std::unique_ptr<TTreeNode>> nodes) {
    while (!nodes.empty()) {
        std::unique_ptr<TTreeNode> node = std::move(nodes.back());
        nodes.pop_back();
        for (auto& child : node->children_) nodes.push_back(std::move(child));
    }
}

int TTreeNodes::TotalCount() const {
    int total = 0;
    std::vector<const TTreeNode*> stack;
    for (const auto& root : roots_) stack.push_back(root.get());
    while (!stack.empty()) {
        const TTreeNode* node = stack.back();
        stack.pop_back();
        ++total;
        for (int i = 0; i < node->Count(); ++i) stack.push_back(node->Item(i));
    }
    return total;
}

TTreeNode* TTreeNodes::AddRoot() {
    roots_.push_back(std::make_unique<TTreeNode>(this, nullptr));
    Changed();
    return roots_.back().get();
}

void TTreeNodes::Clear() {
    FreeNodes(std::move(roots_));
    roots_.clear();
    Changed();
}

void TTreeNodes::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TTreeNodes::Changed() {
    if (updateCount_ == 0 && owner_) owner_->Changed("Items");
}

bool TTreeNodes::ReadStreamProperty(const std::string& name, FormReader& reader) {
    if (!SameText(name, "Data")) return false;
    const std::vector<TreeNodeData> nodes = DecodeTreeItems(reader.ReadBinary());
    BeginUpdate();
    struct Resume {
        TTreeNodes* nodes;
        ~Resume() { nodes->EndUpdate(); }
    } resume{this};
    Clear();
    std::vector<TTreeNode*> made;
    made.reserve(nodes.size());
    for (const TreeNodeData& d : nodes) {
        TTreeNode* parent = d.parent >= 0 && static_cast<size_t>(d.parent) < made.size() ? made[d.parent] : nullptr;
        TTreeNode* node = parent ? parent->AddChild() : AddRoot();
        node->text = d.text;
        node->imageIndex = d.imageIndex;
        node->selectedIndex = d.selectedIndex;
        node->stateIndex = d.stateIndex;
        node->overlayIndex = d.overlayIndex;
        node->data = d.data;
        made.push_back(node);
    }
    return true;
}

const ClassInfo& TTreeView::StaticClass() {
    using T = TTreeView;
    static const auto info = [] {
        ClassBuilder<T> b("TTreeView", &TWinControl::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool("AutoExpand", &T::AutoExpand, &T::SetAutoExpand)
            .Enum("BorderStyle", BorderStyleType, &T::BorderStyle, &T::SetBorderStyle)
            .Integer("ChangeDelay", &T::ChangeDelay, &T::SetChangeDelay)
            .Bool("HideSelection", &T::HideSelection, &T::SetHideSelection)
            .Bool("HotTrack", &T::HotTrack, &T::SetHotTrack)
            .Integer("Indent", &T::Indent, &T::SetIndent)
            .Object("Items", &T::Items, &T::SetItems)
            .Bool("MultiSelect", &T::MultiSelect, &T::SetMultiSelect)
            .Set("MultiSelectStyle", MultiSelectStyleType, &T::MultiSelectStyle, &T::SetMultiSelectStyle)
            .Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly)
            .Bool("RightClickSelect", &T::RightClickSelect, &T::SetRightClickSelect)
            .Bool("RowSelect", &T::RowSelect, &T::SetRowSelect)
            .Bool("ShowButtons", &T::ShowButtons, &T::SetShowButtons)
            .Bool("ShowLines", &T::ShowLines, &T::SetShowLines)
            .Bool("ShowRoot", &T::ShowRoot, &T::SetShowRoot)
            .Enum("SortType", SortTypeType, &T::SortType, &T::SetSortType)
            .Bool("ToolTips", &T::ToolTips, &T::SetToolTips);
        return b.Build();
    }();
    return *info;
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TTreeNodes>(this)) {
    InitBounds(0, 0, 121, 97);
    InitColor(clWindow, false);
    InitTabStop(true);
}

TTreeView::~TTreeView() {
    ReleasePeer();
    items_.reset();
}

// Copying node lists is not supported; only the node list itself is accepted.
void TTreeView::SetItems(TTreeNodes*) {}

SETTER(TTreeView, AutoExpand, bool, autoExpand_)
SETTER(TTreeView, Indent, int, indent_)
SETTER(TTreeView, ReadOnly, bool, readOnly_)
SETTER(TTreeView, RowSelect, bool, rowSelect_)
SETTER(TTreeView, ShowButtons, bool, showButtons_)
SETTER(TTreeView, ShowLines, bool, showLines_)
SETTER(TTreeView, ShowRoot, bool, showRoot_)
SETTER(TTreeView, HideSelection, bool, hideSelection_)
SETTER(TTreeView, ToolTips, bool, toolTips_)
SETTER(TTreeView, HotTrack, bool, hotTrack_)
SETTER(TTreeView, MultiSelect, bool, multiSelect_)
SETTER(TTreeView, SortType, TSortType, sortType_)
SETTER(TTreeView, BorderStyle, TBorderStyle, borderStyle_)
