#include "classlib/grids.h"

#include <algorithm>

const EnumInfo GridOptionType{
    "TGridOption",
    {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect", "goDrawFocusSelected",
     "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
     "goAlwaysShowEditor", "goThumbTracking"}};

namespace {
template <class Cells, class Outside>
void DropCells(Cells& cells, Outside outside) {
    for (auto it = cells.begin(); it != cells.end();)
        it = outside(it->first.first, it->first.second) ? cells.erase(it) : std::next(it);
}
}  // namespace

const ClassInfo& TStringGrid::StaticClass() {
    using G = TStringGrid;
    static const auto info = [] {
        ClassBuilder<G> b("TStringGrid", &TCustomControl::StaticClass(), "Grids");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("BorderStyle", BorderStyleType, &G::BorderStyle, &G::SetBorderStyle)
            .Integer("ColCount", &G::ColCount, &G::SetColCount)
            .Integer("DefaultColWidth", &G::DefaultColWidth, &G::SetDefaultColWidth)
            .Bool("DefaultDrawing", &G::DefaultDrawing, &G::SetDefaultDrawing)
            .Integer("DefaultRowHeight", &G::DefaultRowHeight, &G::SetDefaultRowHeight)
            .Integer("FixedColor", &G::FixedColor, &G::SetFixedColor, &ColorIdents)
            .Integer("FixedCols", &G::FixedCols, &G::SetFixedCols)
            .Integer("FixedRows", &G::FixedRows, &G::SetFixedRows)
            .Integer("GridLineWidth", &G::GridLineWidth, &G::SetGridLineWidth)
            .Set("Options", GridOptionType, &G::Options, &G::SetOptions)
            .Integer("RowCount", &G::RowCount, &G::SetRowCount)
            .Enum("ScrollBars", ScrollStyleType, &G::ScrollBars, &G::SetScrollBars);
        return b.Build();
    }();
    return *info;
}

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
    value = std::clamp(value, fixedCols_ + 1, 10000);
    if (value == colCount_) return;
    colCount_ = value;
    DropCells(cells_, [value](int col, int) { return col >= value; });
    Changed("ColCount");
}

void TStringGrid::SetRowCount(int value) {
    value = std::clamp(value, fixedRows_ + 1, 10000);
    if (value == rowCount_) return;
    rowCount_ = value;
    DropCells(cells_, [value](int, int row) { return row >= value; });
    Changed("RowCount");
}

void TStringGrid::SetFixedCols(int value) {
    fixedCols_ = std::clamp(value, 0, colCount_ - 1);
    Changed("FixedCols");
}

void TStringGrid::SetFixedRows(int value) {
    fixedRows_ = std::clamp(value, 0, rowCount_ - 1);
    Changed("FixedRows");
}

void TStringGrid::SetDefaultColWidth(int value) {
    defaultColWidth_ = value;
    Changed("DefaultColWidth");
}
void TStringGrid::SetDefaultRowHeight(int value) {
    defaultRowHeight_ = value;
    Changed("DefaultRowHeight");
}
void TStringGrid::SetGridLineWidth(int value) {
    gridLineWidth_ = value;
    Changed("GridLineWidth");
}
void TStringGrid::SetOptions(uint32_t value) {
    options_ = value;
    Changed("Options");
}
void TStringGrid::SetScrollBars(TScrollStyle value) {
    scrollBars_ = value;
    Changed("ScrollBars");
}
void TStringGrid::SetFixedColor(TColor value) {
    fixedColor_ = value;
    Changed("FixedColor");
}
void TStringGrid::SetBorderStyle(TBorderStyle value) {
    borderStyle_ = value;
    Changed("BorderStyle");
}

const std::string& TStringGrid::Cells(int col, int row) const {
    static const std::string empty;
    auto it = cells_.find({col, row});
    return it == cells_.end() ? empty : it->second;
}

void TStringGrid::SetCell(int col, int row, const std::string& text) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return;
    cells_[{col, row}] = text;
    Changed("Cells");
}
