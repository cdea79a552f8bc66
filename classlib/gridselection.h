// The current cell, the range selection and the scroll position of a grid, apart
// from any window: what clicks, drags and navigation keys do to them.
#pragma once

#include "classlib/grids.h"

struct GridCell {
    int col, row;
    bool operator==(const GridCell& other) const { return col == other.col && row == other.row; }
};

enum class GridKey { Left, Right, Up, Down, PageUp, PageDown, Home, End, CtrlHome, CtrlEnd };

class GridSelection {
public:
    // The current cell starts at the first cell that is not fixed, which is also
    // the top-left one in view.
    GridSelection(int colCount, int rowCount, int fixedCols, int fixedRows, bool rangeSelect);

    GridCell Current() const { return current_; }
    GridCell Anchor() const { return anchor_; }
    // The rectangle spanned by the anchor and the current cell.
    TGridRect Selection() const;
    bool IsSelected(GridCell cell) const;
    bool IsFixed(GridCell cell) const { return cell.col < fixedCols_ || cell.row < fixedRows_; }

    // The first scrollable column and row in view.
    GridCell TopLeft() const { return topLeft_; }
    // How many scrollable columns and rows fit wholly; paging moves by these.
    void SetVisibleCells(int cols, int rows);
    // Scrolls the view (scroll bars), clamped so that the last page stays full.
    void ScrollTo(GridCell topLeft);
    GridCell MaxTopLeft() const;

    // A click on a cell; extend (Shift) keeps the anchor. False on fixed cells and
    // outside the grid, which select nothing.
    bool Click(GridCell cell, bool extend);
    // The pointer moved to cell with the button held since a click.
    bool DragTo(GridCell cell);
    // A navigation key; extend (Shift) keeps the anchor. False when nothing changed.
    bool Move(GridKey key, bool extend);

private:
    bool SetCurrent(GridCell cell, bool extend);
    void ScrollIntoView();

    int colCount_, rowCount_, fixedCols_, fixedRows_;
    bool rangeSelect_;
    GridCell current_, anchor_, topLeft_;
    int visibleCols_, visibleRows_;
};
