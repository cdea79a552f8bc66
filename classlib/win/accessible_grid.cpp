/*
 * Numbers the cells of a string grid and answers accessibility questions by turning a child number
 * back into a cell. The base class checks Alive and the child's range before it calls the other
 * overrides, so these use Source without testing it for null. No cell or size is kept here: each
 * answer is read afresh from the window's peer, and a number can mean another cell once the column
 * count changes.
 */
#include "classlib/win/accessible_grid.h"

#include "classlib/grids.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/wintext.h"

long CellChildId(const TStringGrid& grid, GridCell cell) {
    return cell.row * grid.ColCount() + cell.col + 1;
}

void NotifyCurrentCellMoved(HWND grid, const TStringGrid& model, GridCell cell) {
    // The number must agree with CellOf, because clients hand it back to ask about the cell.
    const LONG child = CellChildId(model, cell);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, grid, OBJID_CLIENT, child);
    NotifyWinEvent(EVENT_OBJECT_SELECTION, grid, OBJID_CLIENT, child);
}

const GridAccessSource* GridAccessible::Source() const {
    // Looked up on each call, since a client may hold its reference longer than the window lives.
    if (!IsWindow(Window())) return nullptr;
    return dynamic_cast<const GridAccessSource*>(WindowPeer::FromHandle(Window()));
}

bool GridAccessible::Alive() const { return Source() != nullptr; }

// The inverse of CellChildId, for numbers from 1 up. With 4 columns, child 7 gives column 6 % 4 =
// 2 and row 6 / 4 = 1, and back again 1 * 4 + 2 + 1 = 7. Without columns ChildCount is 0, so no
// cell number passes the range check and the division is not reached.
GridCell GridAccessible::CellOf(long child) const {
    const int columns = Source()->Grid().ColCount();
    return GridCell{static_cast<int>((child - 1) % columns), static_cast<int>((child - 1) / columns)};
}

long GridAccessible::ChildCount() const {
    const TStringGrid& grid = Source()->Grid();
    return static_cast<long>(grid.ColCount()) * grid.RowCount();
}

std::wstring GridAccessible::Name(long child) const {
    if (child == CHILDID_SELF) return {};
    const GridCell cell = CellOf(child);
    return AnsiToWin(Source()->Grid().Cells(cell.col, cell.row));
}

long GridAccessible::Role(long child) const {
    if (child == CHILDID_SELF) return ROLE_SYSTEM_TABLE;
    const GridCell cell = CellOf(child);
    const TStringGrid& grid = Source()->Grid();
    // Rows are tested first, so a corner cell that is fixed both ways counts as a column header.
    if (cell.row < grid.FixedRows()) return ROLE_SYSTEM_COLUMNHEADER;
    if (cell.col < grid.FixedCols()) return ROLE_SYSTEM_ROWHEADER;
    return ROLE_SYSTEM_CELL;
}

long GridAccessible::State(long child) const {
    const bool focused = GetFocus() == Window();
    if (child == CHILDID_SELF) {
        long state = STATE_SYSTEM_FOCUSABLE;
        if (!IsWindowVisible(Window())) state |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(Window())) state |= STATE_SYSTEM_UNAVAILABLE;
        if (focused) state |= STATE_SYSTEM_FOCUSED;
        return state;
    }
    const GridCell cell = CellOf(child);
    const GridAccessSource& source = *Source();
    long state = 0;
    if (!source.CellInView(cell)) state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    if (Role(child) == ROLE_SYSTEM_CELL) {
        state |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        if (source.CellSelected(cell)) state |= STATE_SYSTEM_SELECTED;
        if (focused && cell == source.CurrentCell()) state |= STATE_SYSTEM_FOCUSED;
    }
    return state;
}

RECT GridAccessible::Location(long child) const {
    if (child == CHILDID_SELF) return ClientOnScreen();
    RECT rect = Source()->CellRect(CellOf(child));
    MapWindowPoints(Window(), HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

long GridAccessible::ChildAt(POINT screen) const {
    POINT client = screen;
    ScreenToClient(Window(), &client);
    const GridCell cell = Source()->CellAt(client);
    return cell.col < 0 || cell.row < 0 ? CHILDID_SELF : CellChildId(Source()->Grid(), cell);
}

// Reading order: along the row, then the next row.
long GridAccessible::Neighbour(long child, bool forward) const {
    const long count = ChildCount();
    if (count == 0) return 0;
    if (child == CHILDID_SELF) return forward ? 1 : count;
    // With 6 cells, forward from 6 gives 7, which is out of range and becomes 0, the end.
    const long next = child + (forward ? 1 : -1);
    return next >= 1 && next <= count ? next : 0;
}

long GridAccessible::FocusedChild() const {
    if (GetFocus() != Window()) return 0;
    return CellChildId(Source()->Grid(), Source()->CurrentCell());
}

std::vector<long> GridAccessible::SelectedChildren() const {
    std::vector<long> selected;
    const long count = ChildCount();
    for (long child = 1; child <= count; ++child)
        if (Source()->CellSelected(CellOf(child))) selected.push_back(child);
    return selected;
}
