#include "classlib/treeview.h"

#include "stream/payloads.h"
#include "stream/reader.h"


TTreeNode* TTreeNode::AddChild() {
    children_.push_back(std::make_unique<TTreeNode>(owner_, this));
    return children_.back().get();
}

TAMARIN_CLASS_INFO(TTreeNodes, TPersistent, "ComCtrls", TAMARIN_NO_PROPERTIES)

int TTreeNode::Level() const {
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

// Calls FreeNodes instead of Clear, so a view that is already in its own destructor gets no change
// notice.
TTreeNodes::~TTreeNodes() { FreeNodes(std::move(roots_)); }

void TTreeNodes::FreeNodes(std::vector<std::unique_ptr<TTreeNode>> nodes) {
    while (!nodes.empty()) {
        // Moved out before the pop, because the push_back below may reallocate the vector and
        // would invalidate a reference into it.
        std::unique_ptr<TTreeNode> node = std::move(nodes.back());
        nodes.pop_back();
        // Leaves only null pointers in children_, so the node's destructor at the end of this pass
        // has no subtree to descend into.
        for (auto& child : node->children_) nodes.push_back(std::move(child));
    }
}

int TTreeNodes::TotalCount() const {
    int total = 0;
    // An explicit stack instead of recursion, so depth costs heap memory; the visiting order does
    // not affect the count.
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

void TTreeNodes::Assign(const TTreeNodes& source) {
    if (&source == this) return;
    BeginUpdate();
    Clear();
    std::vector<std::pair<const TTreeNode*, TTreeNode*>> pending;  // a source node, its copy
    for (const auto& root : source.roots_) pending.emplace_back(root.get(), AddRoot());
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        to->text = from->text;
        to->imageIndex = from->imageIndex;
        to->selectedIndex = from->selectedIndex;
        to->stateIndex = from->stateIndex;
        to->overlayIndex = from->overlayIndex;
        to->data = from->data;
        to->expanded_ = from->expanded_;
        for (int i = 0; i < from->Count(); ++i) pending.emplace_back(from->Item(i), to->AddChild());
    }
    EndUpdate();
}

void TTreeNodes::EndUpdate() {
    // With nested updates only the outermost end reports: 2 to 1 is silent, 1 to 0 calls Changed.
    // A surplus call at zero does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TTreeNodes::Changed() {
    if (updateCount_ == 0 && owner_) owner_->Changed(prop::Items);
}

bool TTreeNodes::ReadStreamProperty(const std::string& name, FormReader& reader) {
    if (!SameText(name, "Data")) return false;
    // Decoded before anything is cleared, so an exception here leaves the current nodes as they
    // were.
    const std::vector<TreeNodeData> nodes = DecodeTreeItems(reader.ReadBinary());
    BeginUpdate();
    // Closes the update on every way out, including an exception while nodes are being made.
    struct Resume {
        TTreeNodes* nodes;
        ~Resume() { nodes->EndUpdate(); }
    } resume{this};
    Clear();
    std::vector<TTreeNode*> made;
    made.reserve(nodes.size());
    for (const TreeNodeData& d : nodes) {
        // A parent is the index of an earlier entry. Parents -1, 0, 1 give a chain with levels 0,
        // 1, 2; a negative index, or one not yet made such as 5 at entry 3, makes the node a root.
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

TAMARIN_CLASS_INFO(TTreeView, TWinControl, "ComCtrls", TTREEVIEW_PROPERTIES)

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TTreeNodes>(this)) {
    InitBounds(0, 0, 121, 97);
    InitColor(clWindow, false);
    InitTabStop(true);
}

TTreeView::~TTreeView() {
    // The peer goes first, while the node list still exists; the list is then freed before the
    // base destructor runs.
    ReleasePeer();
    items_.reset();
}

// Copying node lists is not supported; only the node list itself is accepted.
void TTreeView::SetItems(TTreeNodes* value) {
    if (value) items_->Assign(*value);
}

