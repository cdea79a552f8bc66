// Peers of the tree view and the list view: their items come from the control's
// node and item lists, and in-place editing is refused when the data is read-only.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "classlib/listview.h"
#include "classlib/treeview.h"
#include "classlib/win/comctrls_win.h"
#include "classlib/win/wintext.h"

namespace {

// ---- tree view

class TreeViewPeer : public WindowPeer {
public:
    // The tree_ reference is not owned. It is kept beside the base's reference so that the methods
    // can read the tree's own properties without a cast.
    explicit TreeViewPeer(TTreeView& tree) : WindowPeer(tree), tree_(tree) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        InitCommonControlClasses(ICC_TREEVIEW_CLASSES);
        // The base fills the parameters first, so the class name, the cleared text and the style
        // bits set below have the last word.
        WindowPeer::FillCreateParams(params);
        params.className = WC_TREEVIEWW;
        params.text.clear();
        if (tree_.ShowButtons()) params.style |= TVS_HASBUTTONS;
        if (tree_.ShowLines()) params.style |= TVS_HASLINES;
        // TVS_LINESATROOT governs the root level only: without it, root items get neither lines
        // nor expand buttons, whatever ShowLines and ShowButtons say.
        if (tree_.ShowRoot()) params.style |= TVS_LINESATROOT;
        if (!tree_.ReadOnly()) params.style |= TVS_EDITLABELS;
        // Some bits have the opposite sense of the property: HideSelection false sets
        // TVS_SHOWSELALWAYS here, and ToolTips false sets TVS_NOTOOLTIPS below.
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
        if (!std::strcmp(name, "Items")) {
            // A change to the items carries no detail of which node changed, so the whole tree is
            // filled again from the node list.
            RebuildItems();
        } else if (!std::strcmp(name, "Indent")) {
            SendMessageW(Handle(), TVM_SETINDENT, tree_.Indent(), 0);
        } else if (IsOneOf(name, {"ShowButtons", "ShowLines", "ShowRoot", "ReadOnly", "HideSelection", "ToolTips",
                                  "HotTrack", "RowSelect", "DragMode", "BorderStyle"})) {
            // These properties are read only in FillCreateParams, so a new window has to be made
            // for them to take effect. Indent differs: it is a message and works on the live
            // window.
            RecreateWindow();
        }
    }

    bool OnNotify(NMHDR* header, LRESULT& result) override {
        // Deleting and inserting items can raise selection notices of their own. Answering them in
        // the middle of a rebuild would run AutoExpand on a half-built tree and change the
        // Expanded flags that RebuildItems is still reading.
        if (rebuilding_) return false;
        const UINT code = header->code;
        // Both the wide and the ANSI code are accepted, since which one arrives depends on the
        // notification format agreed with the parent window. The same holds for the pairs below.
        if (code == static_cast<UINT>(TVN_BEGINLABELEDITW) || code == static_cast<UINT>(TVN_BEGINLABELEDITA)) {
            result = tree_.ReadOnly() ? TRUE : FALSE;  // TRUE cancels the edit
            return true;
        }
        if (code == static_cast<UINT>(TVN_SELCHANGEDW) || code == static_cast<UINT>(TVN_SELCHANGEDA)) {
            const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
            if (tree_.AutoExpand()) AutoExpand(change->itemOld.hItem, change->itemNew.hItem);
            result = 0;
            return true;
        }
        if (code == static_cast<UINT>(TVN_ITEMEXPANDEDW) || code == static_cast<UINT>(TVN_ITEMEXPANDEDA)) {
            const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
            // What the user opens or closes is stored in the node, because RebuildItems takes the
            // expansion from there. Without this, the next rebuild would put the tree back to its
            // earlier shape.
            if (TTreeNode* node = NodeOf(change->itemNew.hItem)) node->SetExpanded(change->action == TVE_EXPAND);
            result = 0;
            return true;
        }
        return false;
    }

private:
    // Gives null for a root item, which is what ends the two climbing loops in AutoExpand.
    HTREEITEM ParentOf(HTREEITEM item) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
    }

    // The way back from a platform item to its node: RebuildItems stored the node's address in
    // lParam. The pointer is not owned and is good only while the node is still in the tree's
    // list. A null item, or one the control does not know, gives null.
    TTreeNode* NodeOf(HTREEITEM item) const {
        TVITEMW query{};
        query.mask = TVIF_PARAM | TVIF_HANDLE;
        query.hItem = item;
        if (!item || !SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) return nullptr;
        return reinterpret_cast<TTreeNode*>(query.lParam);
    }

    // The newly selected node opens; the one left folds, and with it each of its
    // ancestors that does not also hold the new selection.
    void AutoExpand(HTREEITEM left, HTREEITEM selected) {
        // Example: A holds A1 and A2, and the selection goes from A1 to A2. The path is A2, A. A1
        // is not on it and folds; A is on it, so the climb stops and A stays open. Going from A
        // down to A1 folds nothing, as A is on the path at once.
        std::vector<HTREEITEM> pathToSelected;
        for (HTREEITEM h = selected; h; h = ParentOf(h)) pathToSelected.push_back(h);
        for (HTREEITEM h = left; h; h = ParentOf(h)) {
            bool onPath = false;
            for (HTREEITEM p : pathToSelected) onPath = onPath || p == h;
            // Every ancestor above a shared one is shared too, so the climb can end here. Folding
            // a shared ancestor would hide the new selection.
            if (onPath) break;
            Expand(h, false);
        }
        // With nothing selected the path is empty: the item left and all its ancestors fold, and
        // nothing opens.
        if (selected) Expand(selected, true);
    }

    // The platform does not report expansions it was asked for: the node learns here.
    void Expand(HTREEITEM item, bool expand) {
        SendMessageW(Handle(), TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
        // The state is read back rather than assumed: an item without children does not expand,
        // and its node must not be marked as expanded.
        const LRESULT state = SendMessageW(Handle(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED);
        if (TTreeNode* node = NodeOf(item)) node->SetExpanded((state & TVIS_EXPANDED) != 0);
    }

    // Depth first without recursion, each node as the last child of its parent.
    void RebuildItems() {
        // Holds OnNotify off from the first deletion to the last expansion.
        rebuilding_ = true;
        SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        std::vector<std::pair<TTreeNode*, HTREEITEM>> pending;  // node, parent item
        const TTreeNodes& nodes = *tree_.Items();
        // Pushed from last to first because the list is used as a stack: the first root is popped
        // first. With roots A and B and a child A1 of A, the items go in as A, A1, B.
        for (int i = nodes.Count() - 1; i >= 0; --i) pending.emplace_back(nodes.Item(i), TVI_ROOT);
        std::vector<HTREEITEM> expanded;
        while (!pending.empty()) {
            auto [node, parent] = pending.back();
            pending.pop_back();
            // Must outlive the insert message below, which reads the text through pszText.
            std::wstring text = AnsiToWin(node->text);
            TVINSERTSTRUCTW insert{};
            insert.hParent = parent;
            // TVI_LAST keeps siblings in node order, since they are popped in that order.
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_PARAM;
            insert.item.pszText = text.data();
            insert.item.lParam = reinterpret_cast<LPARAM>(node);
            auto item = reinterpret_cast<HTREEITEM>(
                SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
            if (node->Expanded()) expanded.push_back(item);
            // The children are pushed only now because they need their parent's new item handle.
            // They land above the remaining siblings, which makes the walk depth first.
            for (int i = node->Count() - 1; i >= 0; --i) pending.emplace_back(node->Item(i), item);
        }
        // Expansion waits until every item is in: an item that has no children yet cannot be
        // expanded.
        for (HTREEITEM item : expanded) SendMessageW(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        rebuilding_ = false;
    }

    TTreeView& tree_;
    bool rebuilding_ = false;
};

// ---- list view

DWORD ViewStyleBits(TViewStyle style) {
    // The view is part of the window style, so a change of ViewStyle goes through RecreateWindow.
    // A value with no case of its own shows as large icons.
    switch (style) {
        case TViewStyle::vsSmallIcon:
            return LVS_SMALLICON;
        case TViewStyle::vsList:
            return LVS_LIST;
        case TViewStyle::vsReport:
            return LVS_REPORT;
        default:
            return LVS_ICON;
    }
}

// Left is the fallback for a value that is neither right nor centre.
int ColumnFormat(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::taRightJustify:
            return LVCFMT_RIGHT;
        case TAlignment::taCenter:
            return LVCFMT_CENTER;
        default:
            return LVCFMT_LEFT;
    }
}

// Mirrors the list's columns and rows into the control. Nothing is patched in place: a change in
// either collection refills the control from the data, so the data stays the single source.
class ListViewPeer : public WindowPeer {
public:
    explicit ListViewPeer(TListView& list) : WindowPeer(list), list_(list) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        InitCommonControlClasses(ICC_LISTVIEW_CLASSES);
        WindowPeer::FillCreateParams(params);
        params.className = WC_LISTVIEWW;
        params.text.clear();
        params.style |= ViewStyleBits(list_.ViewStyle());
        if (!list_.MultiSelect()) params.style |= LVS_SINGLESEL;
        if (!list_.ReadOnly()) params.style |= LVS_EDITLABELS;
        if (!list_.HideSelection()) params.style |= LVS_SHOWSELALWAYS;
        if (!list_.ShowColumnHeaders()) params.style |= LVS_NOCOLUMNHEADER;
        // LVS_NOSORTHEADER makes the headers plain labels that cannot be pressed, so no column
        // click notice comes from them.
        if (!list_.ColumnClick()) params.style |= LVS_NOSORTHEADER;
        params.exStyle |= ClientEdgeIf(list_.BorderStyle() == TBorderStyle::bsSingle);
    }

    void AfterCreate() override {
        ApplyExtendedStyle();
        // Columns come before items, because the sub-item texts of a row are shown by column
        // position.
        RebuildColumns();
        RebuildItems();
    }

    void Update(const char* name) override {
        if (!std::strcmp(name, "Columns")) {
            RebuildColumns();
            // The rows are filled again as well, since their sub-item texts belong to the columns
            // that were just removed.
            RebuildItems();
        } else if (!std::strcmp(name, "Items")) {
            RebuildItems();
        } else if (IsOneOf(name, {"GridLines", "RowSelect", "Checkboxes", "HotTrack"})) {
            // Extended styles are set by message on the live window, so these four need no new
            // one, unlike the creation styles below.
            ApplyExtendedStyle();
        } else if (IsOneOf(name, {"ViewStyle", "MultiSelect", "ReadOnly", "HideSelection", "ShowColumnHeaders",
                                  "ColumnClick", "BorderStyle"})) {
            RecreateWindow();
        }
    }

    bool OnNotify(NMHDR* header, LRESULT& result) override {
        const UINT code = header->code;
        if (code == static_cast<UINT>(LVN_BEGINLABELEDITW) || code == static_cast<UINT>(LVN_BEGINLABELEDITA)) {
            result = list_.ReadOnly() ? TRUE : FALSE;  // TRUE cancels the edit
            return true;
        }
        if (code == static_cast<UINT>(LVN_COLUMNCLICK)) {  // a header click sorts nothing
            result = 0;
            return true;
        }
        return false;
    }

private:
    void ApplyExtendedStyle() {
        DWORD extended = 0;
        if (list_.GridLines()) extended |= LVS_EX_GRIDLINES;
        if (list_.RowSelect()) extended |= LVS_EX_FULLROWSELECT;
        if (list_.Checkboxes()) extended |= LVS_EX_CHECKBOXES;
        if (list_.HotTrack()) extended |= LVS_EX_TRACKSELECT;
        // The mask names the bits this call may change. A property that is off has its bit in the
        // mask but not in the value, which clears it; extended styles outside the mask keep their
        // state.
        const DWORD mask = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_TRACKSELECT;
        SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, mask, extended);
    }

    void RebuildColumns() {
        HWND list = Handle();
        // Removes the first column until the control reports failure, which it does once none is
        // left.
        while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
        }
        const TListColumns& columns = *list_.Columns();
        for (int i = 0; i < columns.Count(); ++i) {
            const TListColumn& column = *columns.Items(i);
            std::wstring caption = AnsiToWin(column.Caption());
            LVCOLUMNW item{};
            item.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
            item.fmt = ColumnFormat(column.Alignment());
            item.cx = column.Width();
            item.pszText = caption.data();
            // Ties column i to sub-item i: column 0 shows the row's caption and column 1 the first
            // entry of subItems.
            item.iSubItem = i;
            SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&item));
        }
    }

    void RebuildItems() {
        HWND list = Handle();
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        const TListItems& items = *list_.Items();
        for (int row = 0; row < items.Count(); ++row) {
            const TListItem& source = items.Item(row);
            std::wstring caption = AnsiToWin(source.caption);
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = row;
            item.pszText = caption.data();
            // Holds the row number, not an address as in the tree view.
            item.lParam = row;
            // The index the control reports is used for the sub-item texts, so they go to the row
            // just inserted.
            const int index = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            for (size_t sub = 0; sub < source.subItems.size(); ++sub) {
                std::wstring text = AnsiToWin(source.subItems[sub]);
                LVITEMW subItem{};
                // Sub-item 0 is the caption itself, so subItems[0] goes to column 1, subItems[1]
                // to column 2, and so on.
                subItem.iSubItem = static_cast<int>(sub) + 1;
                subItem.pszText = text.data();
                SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&subItem));
            }
        }
    }

    TListView& list_;
};

}  // namespace

// The peer classes are in an unnamed namespace and cannot be named from other source files, so
// they are made available through these registrations.
void RegisterListPeers() {
    RegisterPeer<TreeViewPeer, TTreeView>("TTreeView");
    RegisterPeer<ListViewPeer, TListView>("TListView");
}
