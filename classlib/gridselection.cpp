/*
 * Works out the current cell, the selected range and the scroll position from clicks, drags and
 * keys. Clicks, drags and keys all end in SetCurrent, which clamps the cell, moves or keeps the
 * anchor and then scrolls the cell into view. Scroll positions are clamped by ScrollTo, whose
 * limit comes from the counts and the number of visible cells. The constructor must be given more
 * columns and rows than are fixed, or those clamps have no valid range.
 */
#include "classlib/gridselection.h"

#include <algorithm>

// Until SetVisibleCells is called, all scrollable cells count as visible, so the view cannot
// scroll.
GridSelection::GridSelection(int colCount, int rowCount, int fixedCols, int fixedRows, bool rangeSelect)
    : colCount_(colCount),
      rowCount_(rowCount),
      fixedCols_(fixedCols),
      fixedRows_(fixedRows),
      rangeSelect_(rangeSelect),
      current_{fixedCols, fixedRows},
      anchor_{fixedCols, fixedRows},
      topLeft_{fixedCols, fixedRows},
      visibleCols_(colCount - fixedCols),
      visibleRows_(rowCount - fixedRows) {}

// The anchor may lie on any side of the current cell, so each edge is sorted: anchor (4, 5) and
// current (2, 7) give columns 2..4, rows 5..7.
TGridRect GridSelection::Selection() const {
    return TGridRect{std::min(anchor_.col, current_.col), std::min(anchor_.row, current_.row),
                     std::max(anchor_.col, current_.col), std::max(anchor_.row, current_.row)};
}

bool GridSelection::IsSelected(GridCell cell) const {
    const TGridRect r = Selection();
    return cell.col >= r.left && cell.col <= r.right && cell.row >= r.top && cell.row <= r.bottom;
}

void GridSelection::SetVisibleCells(int cols, int rows) {
    // At least 1: with 0, paging would not move and ScrollIntoView would put the top one past the
    // current cell.
    visibleCols_ = std::max(1, cols);
    visibleRows_ = std::max(1, rows);
    // The limit depends on the visible cells, so the old position is clamped again.
    ScrollTo(topLeft_);
}

GridCell GridSelection::MaxTopLeft() const {
    // With 20 rows, 1 fixed and 6 visible, the last top row is 14, showing 14..19. If everything
    // fits, the difference is too small and the first scrollable line wins.
    return GridCell{std::max(fixedCols_, colCount_ - visibleCols_), std::max(fixedRows_, rowCount_ - visibleRows_)};
}

void GridSelection::ScrollTo(GridCell topLeft) {
    const GridCell last = MaxTopLeft();
    topLeft_ = GridCell{std::clamp(topLeft.col, fixedCols_, last.col), std::clamp(topLeft.row, fixedRows_, last.row)};
}

void GridSelection::ScrollIntoView() {
    GridCell top = topLeft_;
    if (current_.col < top.col) top.col = current_.col;
    // Moves no further than needed: top 1, 6 visible and current 9 give 9 - 6 + 1 = 4, so 4..9
    // show.
    if (current_.col >= top.col + visibleCols_) top.col = current_.col - visibleCols_ + 1;
    if (current_.row < top.row) top.row = current_.row;
    if (current_.row >= top.row + visibleRows_) top.row = current_.row - visibleRows_ + 1;
    ScrollTo(top);
}

bool GridSelection::SetCurrent(GridCell cell, bool extend) {
    cell.col = std::clamp(cell.col, fixedCols_, colCount_ - 1);
    cell.row = std::clamp(cell.row, fixedRows_, rowCount_ - 1);
    const GridCell oldAnchor = anchor_, oldCurrent = current_;
    current_ = cell;
    // Without range selection the anchor follows even when extend is set.
    if (!extend || !rangeSelect_) anchor_ = cell;
    ScrollIntoView();
    // The anchor counts too: a plain click on the current cell can collapse a range without moving
    // the cell.
    return !(current_ == oldCurrent) || !(anchor_ == oldAnchor);
}

bool GridSelection::Click(GridCell cell, bool extend) {
    if (cell.col < 0 || cell.row < 0 || cell.col >= colCount_ || cell.row >= rowCount_ || IsFixed(cell)) return false;
    SetCurrent(cell, extend);
    // Reports that the cell was selectable, even if it was already current.
    return true;
}

bool GridSelection::DragTo(GridCell cell) {
    if (!rangeSelect_) return SetCurrent(cell, false);
    // Outside the grid or over headers, the clamp in SetCurrent picks the nearest selectable cell.
    return SetCurrent(cell, true);
}

bool GridSelection::Move(GridKey key, bool extend) {
    GridCell to = current_;
    switch (key) {
        case GridKey::Left: --to.col; break;
        case GridKey::Right: ++to.col; break;
        case GridKey::Up: --to.row; break;
        case GridKey::Down: ++to.row; break;
        case GridKey::PageUp:
            to.row -= visibleRows_;
            // Moving the view by the same amount keeps the cell at its place on screen: row 3
            // under top 1 becomes row 9 under top 7 with 6 visible.
            topLeft_.row -= visibleRows_;
            break;
        case GridKey::PageDown:
            to.row += visibleRows_;
            topLeft_.row += visibleRows_;
            break;
        case GridKey::Home: to.col = fixedCols_; break;
        case GridKey::End: to.col = colCount_ - 1; break;
        case GridKey::CtrlHome: to = GridCell{fixedCols_, fixedRows_}; break;
        case GridKey::CtrlEnd: to = GridCell{colCount_ - 1, rowCount_ - 1}; break;
    }
    // Paging may have pushed the top out of range; it must be valid before SetCurrent scrolls from
    // it.
    ScrollTo(topLeft_);
    return SetCurrent(to, extend);
}
