// Peer of the list view: its columns and rows come from the control's item list,
// and in-place editing is refused when the data is read-only.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "classlib/listview.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/wintext.h"

namespace {

// Returns one value of a group, not independent flags: LVS_ICON is 0, LVS_REPORT 1, LVS_SMALLICON
// 2 and LVS_LIST 3. Combining two would select a third view, since 1 | 2 reads as LVS_LIST, so
// exactly one may be OR'ed into a window style.
DWORD ViewStyleBits(TViewStyle style) {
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

// Pushes the list's properties one way, into the native control. Settings that are window styles
// are fixed at creation and need a new window, extended styles can change on the live window, and
// columns and rows are thrown away and refilled whole.
class ListViewPeer : public WindowPeer {
public:
    explicit ListViewPeer(TListView& list) : WindowPeer(list), list_(list) {}
    bool PartsPaintAlike() const override { return true; }

protected:
    // The base class fills the parameters first, and the class name and text are then overwritten
    // for this control. The common-control class has to be registered before a window of it can be
    // created.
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
        if (!list_.ColumnClick()) params.style |= LVS_NOSORTHEADER;
        params.exStyle |= ClientEdgeIf(list_.BorderStyle() == TBorderStyle::bsSingle);
    }

    void AfterCreate() override {
        ApplyExtendedStyle();
        // Columns go in before rows so that the sub-item texts have columns to appear in.
        RebuildColumns();
        RebuildItems();
    }

    void Update(const char* name) override {
        if (Is(name, prop::Columns)) {
            RebuildColumns();
            // Sub-item texts belong to their columns and go when those are deleted, so new columns
            // need the rows filled again.
            RebuildItems();
        } else if (Is(name, prop::Items)) {
            RebuildItems();
        } else if (Is(name, prop::GridLines, prop::RowSelect, prop::Checkboxes, prop::HotTrack)) {
            ApplyExtendedStyle();
        } else if (Is(name, prop::ViewStyle, prop::MultiSelect, prop::ReadOnly, prop::HideSelection,
                      prop::ShowColumnHeaders, prop::ColumnClick,
                      prop::BorderStyle)) {
            // FillCreateParams turns these properties into creation styles, so a change takes
            // effect through a new window.
            RecreateWindow();
        }
    }

    bool OnNotify(NMHDR* header, LRESULT& result) override {
        const UINT code = header->code;
        // The control sends the wide or the ANSI form depending on the notification format agreed
        // with its parent, so both are recognised.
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
        const DWORD mask = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_TRACKSELECT;
        // The mask names the bits this call may change. A bit in the mask but not in the value is
        // cleared, which is how a property switched off takes effect; other extended styles stay
        // as they are.
        SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, mask, extended);
    }

    void RebuildColumns() {
        HWND list = Handle();
        // The message does the work in the loop condition: column 0 is deleted until the control
        // answers FALSE, which it does at once when no column is left.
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
            // Ties column i to sub-item i: column 0 shows the item's caption and column 1 the
            // first entry of subItems.
            item.iSubItem = i;
            SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&item));
        }
    }

    // Replaces all rows, so selection and check marks held by the native rows are lost on each
    // call.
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
            item.lParam = row;
            // The control answers with the position it really gave the row, and the sub-item texts
            // below are addressed by that rather than by the row counter.
            const int index = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            for (size_t sub = 0; sub < source.subItems.size(); ++sub) {
                std::wstring text = AnsiToWin(source.subItems[sub]);
                LVITEMW subItem{};
                // Sub-item 0 is the caption itself, hence the shift by one: a row "A" with
                // subItems "B" and "C" fills columns 0, 1 and 2.
                subItem.iSubItem = static_cast<int>(sub) + 1;
                subItem.pszText = text.data();
                // This message takes the row from wParam and reads just the sub-item and text from
                // the structure, so no mask is set.
                SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&subItem));
            }
        }
    }

    TListView& list_;
};

}  // namespace

void RegisterListViewPeers() {
    RegisterPeer<ListViewPeer, TListView>("TListView");
}
