// Peer of the tree view: its nodes come from the control's node list, and in-place
// editing is refused when the data is read-only.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "classlib/treeview.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/wintext.h"

namespace {

class TreeViewPeer : public WindowPeer {
public:
    explicit TreeViewPeer(TTreeView& tree) : WindowPeer(tree), tree_(tree) {}
    bool PartsPaintAlike() const override { return true; }

protected:
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_TREEVIEW_CLASSES, WC_TREEVIEWW);
        if (tree_.ShowButtons()) params.style |= TVS_HASBUTTONS;
        if (tree_.ShowLines()) params.style |= TVS_HASLINES;
        if (tree_.ShowRoot()) params.style |= TVS_LINESATROOT;
        if (!tree_.ReadOnly()) params.style |= TVS_EDITLABELS;
        if (!tree_.HideSelection()) params.style |= TVS_SHOWSELALWAYS;
        if (!tree_.ToolTips()) params.style |= TVS_NOTOOLTIPS;
        if (tree_.HotTrack()) params.style |= TVS_TRACKSELECT;
        if (tree_.RowSelect()) params.style |= TVS_FULLROWSELECT;
        if (tree_.DragMode() == TDragMode::dmManual) params.style |= TVS_DISABLEDRAGDROP;
        params.exStyle |= ClientEdgeIf(tree_.BorderStyle() == TBorderStyle::bsSingle);
    }

    void AfterCreate() override {
        SendMessageW(Handle(), TVM_SETINDENT, tree_.Indent(), 0);
        RebuildItems();
    }

    void Update(const char* name) override {
        if (Is(name, prop::Items)) {
            RebuildItems();
        } else if (Is(name, prop::Indent)) {
            SendMessageW(Handle(), TVM_SETINDENT, tree_.Indent(), 0);
        } else if (Is(name, prop::ShowButtons, prop::ShowLines, prop::ShowRoot, prop::ReadOnly, prop::HideSelection,
                      prop::ToolTips, prop::HotTrack,
                      prop::RowSelect, prop::DragMode, prop::BorderStyle)) {
            RecreateWindow();
        }
    }

    bool OnNotify(NMHDR* header, LRESULT& result) override {
        // Deleting and expanding items during a rebuild can raise notifications. They come from
        // the window, not the user, and acting on them would fold or open nodes in the data being
        // copied.
        if (rebuilding_) return false;
        const UINT code = header->code;
        if (code == static_cast<UINT>(TVN_BEGINLABELEDITW) || code == static_cast<UINT>(TVN_BEGINLABELEDITA)) {
            result = tree_.ReadOnly() ? TRUE : FALSE;  // TRUE cancels the edit
            return true;
        }
        if (code == static_cast<UINT>(TVN_SELCHANGEDW) || code == static_cast<UINT>(TVN_SELCHANGEDA)) {
            // The same cast serves both the wide and the ANSI code, since the two structures
            // differ only in the type of a text pointer that is not read here.
            const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
            if (tree_.AutoExpand()) AutoExpand(change->itemOld.hItem, change->itemNew.hItem);
            result = 0;
            return true;
        }
        if (code == static_cast<UINT>(TVN_ITEMEXPANDEDW) || code == static_cast<UINT>(TVN_ITEMEXPANDEDA)) {
            const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
            if (TTreeNode* node = NodeOf(change->itemNew.hItem)) node->SetExpanded(change->action == TVE_EXPAND);
            result = 0;
            return true;
        }
        return false;
    }

private:
    HTREEITEM ParentOf(HTREEITEM item) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
    }

    TTreeNode* NodeOf(HTREEITEM item) const {
        TVITEMW query{};
        query.mask = TVIF_PARAM | TVIF_HANDLE;
        query.hItem = item;
        // A null item, as when nothing was selected before, gives a null node, and so does a
        // failed query.
        if (!item || !SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) return nullptr;
        return reinterpret_cast<TTreeNode*>(query.lParam);
    }

    // The newly selected node opens; the one left folds, and with it each of its
    // ancestors that does not also hold the new selection.
    void AutoExpand(HTREEITEM left, HTREEITEM selected) {
        std::vector<HTREEITEM> pathToSelected;
        // Moving from C in A/B/C to D in A/D, the path is D, A. C and B are folded, the walk stops
        // at A, and D is opened.
        for (HTREEITEM h = selected; h; h = ParentOf(h)) pathToSelected.push_back(h);
        for (HTREEITEM h = left; h; h = ParentOf(h)) {
            bool onPath = false;
            for (HTREEITEM p : pathToSelected) onPath = onPath || p == h;
            // Once one ancestor is shared, those above it are shared too, so the walk can end.
            if (onPath) break;
            Expand(h, false);
        }
        if (selected) Expand(selected, true);
    }

    // The platform does not report expansions it was asked for: the node learns here.
    void Expand(HTREEITEM item, bool expand) {
        SendMessageW(Handle(), TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
        // The state is read back, not assumed, because the request can fail: an item without
        // children does not expand, and its node must not be marked as if it had.
        const LRESULT state = SendMessageW(Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED);
        if (TTreeNode* node = NodeOf(item)) node->SetExpanded((state & TVIS_EXPANDED) != 0);
    }

    // Depth first without recursion, each node as the last child of its parent.
    void RebuildItems() {
        rebuilding_ = true;
        SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        std::vector<std::pair<TTreeNode*, HTREEITEM>> pending;  // node, parent item
        const TTreeNodes& nodes = *tree_.Items();
        // Nodes are pushed last to first so that the stack yields them in order. With roots A and
        // B, A is popped first and its children go on top of B, so the whole branch of A is
        // inserted before B.
        for (int i = nodes.Count() - 1; i >= 0; --i) pending.emplace_back(nodes.Item(i), TVI_ROOT);
        std::vector<HTREEITEM> expanded;
        while (!pending.empty()) {
            auto [node, parent] = pending.back();
            pending.pop_back();
            // A named, writable string is needed: pszText is not a const pointer, and the text
            // must last until the insert message returns.
            std::wstring text = AnsiToWin(node->text);
            TVINSERTSTRUCTW insert{};
            insert.hParent = parent;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_PARAM;
            insert.item.pszText = text.data();
            insert.item.lParam = reinterpret_cast<LPARAM>(node);
            auto item = reinterpret_cast<HTREEITEM>(
                SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
            // Expansion waits until the end, because an item has no children yet when it is
            // inserted and could not be opened.
            if (node->Expanded()) expanded.push_back(item);
            for (int i = node->Count() - 1; i >= 0; --i) pending.emplace_back(node->Item(i), item);
        }
        for (HTREEITEM item : expanded) SendMessageW(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        rebuilding_ = false;
    }

    TTreeView& tree_;
    // True only while RebuildItems runs.
    bool rebuilding_ = false;
};

}  // namespace

void RegisterTreeViewPeers() {
    RegisterPeer<TreeViewPeer, TTreeView>("TTreeView");
}
