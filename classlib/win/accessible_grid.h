// The string grid as an accessible table: every cell is a child (row by row, the
// fixed ones as row and column headers), the current cell is selected and, while
// the grid has the focus, focused.
#pragma once

#include "classlib/gridselection.h"
#include "classlib/win/accessible_object.h"

class TStringGrid;

// What the grid's window tells its accessible object.
class GridAccessSource {
public:
    virtual const TStringGrid& Grid() const = 0;
    // In the grid's client coordinates; a cell scrolled out of view gets the place it
    // would have, before the fixed cells' edge.
    virtual RECT CellRect(GridCell cell) const = 0;
    // Neither scrolled out nor beyond the client area.
    virtual bool CellInView(GridCell cell) const = 0;
    // The cell under a client point, {-1, -1} on no cell.
    virtual GridCell CellAt(POINT client) const = 0;
    virtual GridCell CurrentCell() const = 0;
    virtual bool CellSelected(GridCell cell) const = 0;

protected:
    ~GridAccessSource() = default;
};

class GridAccessible : public AccessibleObject {
public:
    explicit GridAccessible(HWND window) : AccessibleObject(window) {}

protected:
    bool Alive() const override;
    long ChildCount() const override;
    IDispatch* ChildObject(long) const override { return nullptr; }
    std::wstring Name(long child) const override;
    long Role(long child) const override;
    long State(long child) const override;
    RECT Location(long child) const override;
    long ChildAt(POINT screen) const override;
    long Neighbour(long child, bool forward) const override;
    long FocusedChild() const override;
    bool HasSelection() const override { return true; }
    std::vector<long> SelectedChildren() const override;

private:
    const GridAccessSource* Source() const;
    GridCell CellOf(long child) const;
};

// The child number of a cell: row by row from 1.
long CellChildId(const TStringGrid& grid, GridCell cell);
// Tells accessibility clients that the current cell moved there (focus and selection).
void NotifyCurrentCellMoved(HWND grid, const TStringGrid& model, GridCell cell);
