#include "classlib/grids.h"

#include <algorithm>


namespace {
// Erases each cell whose column and row satisfy outside. Works on any map keyed by such a pair.
template <class Cells, class Outside>
void DropCells(Cells& cells, Outside outside) {
    // The loop has no step of its own: erase invalidates the current iterator and returns the
    // following one, so the advance depends on what happened to the cell.
    for (auto it = cells.begin(); it != cells.end();)
        it = outside(it->first.first, it->first.second) ? cells.erase(it) : std::next(it);
}
}  // namespace

TAMARIN_CLASS_INFO(TStringGrid, TCustomControl, "Grids", TSTRINGGRID_PROPERTIES)

TStringGrid::TStringGrid(TComponent* owner)
    : TCustomControl(owner),
      options_(SetOf(TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
                     TGridOption::goHorzLine, TGridOption::goRangeSelect)) {
    InitBounds(0, 0, 320, 120);
    InitColor(clWindow, false);
    InitTabStop(true);
}

// Counts stay at least one beyond the fixed lines.
void TStringGrid::SetColCount(int value) {
    // One fixed column makes 2 the least count, so a request for 0 stores 2. Clamping comes first,
    // so that the comparison and the trimming below use the value really stored.
    value = std::clamp(value, fixedCols_ + 1, 10000);
    if (!Assign(colCount_, value)) return;
    // Cells past the new edge are erased for good: after going from 5 columns to 3 and back to 5,
    // columns 3 and 4 are blank.
    DropCells(cells_, [value](int col, int) { return col >= value; });
    Changed(prop::ColCount);
}

void TStringGrid::SetRowCount(int value) {
    // The lower bound follows the fixed rows: with 2 of them the smallest count is 3.
    value = std::clamp(value, fixedRows_ + 1, 10000);
    if (!Assign(rowCount_, value)) return;
    DropCells(cells_, [value](int, int row) { return row >= value; });
    Changed(prop::RowCount);
}

void TStringGrid::SetFixedCols(int value) {
    // With 5 columns, a request for 9 stores 4. As the counts never fall below 1, the upper bound
    // is never below 0, which std::clamp requires. When properties are set in turn, the count has
    // to grow before a larger number of fixed lines fits.
    if (Assign(fixedCols_, std::clamp(value, 0, colCount_ - 1))) Changed(prop::FixedCols);
}

void TStringGrid::SetFixedRows(int value) {
    if (Assign(fixedRows_, std::clamp(value, 0, rowCount_ - 1))) Changed(prop::FixedRows);
}

const std::string& TStringGrid::Cells(int col, int row) const {
    // Static, because a reference is returned: a local string would be gone by the time the caller
    // read it. Positions outside the grid get this blank text too.
    static const std::string empty;
    auto it = cells_.find({col, row});
    return it == cells_.end() ? empty : it->second;
}

void TStringGrid::SetCell(int col, int row, const std::string& text) {
    // Positions outside the grid are ignored without a notification. This keeps the map within the
    // counts, so enlarging the grid never uncovers old text. Fixed cells are accepted, being the
    // headers.
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return;
    cells_[{col, row}] = text;
    Changed(prop::Cells);
}
