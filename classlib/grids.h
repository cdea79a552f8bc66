// The string grid: columns and rows of text cells with fixed headers.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "classlib/controls.h"

TAMARIN_ENUM(TGridOption, GridOptionType,
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking);

struct TGridRect {
    int left, top, right, bottom;
};

// TStringGrid's published properties.
// DefaultColWidth: Cell sizes are not scaled with the layout.
#define TSTRINGGRID_PROPERTIES(P)                                                              \
    P(creatable)                                                                               \
    P(group, Control)                                                                          \
    P(group, Tab)                                                                              \
    P(plain, TBorderStyle, BorderStyle, borderStyle_, TBorderStyle::bsSingle, BorderStyleType) \
    P(custom, int, ColCount, colCount_, 5)                                                     \
    P(plain, int, DefaultColWidth, defaultColWidth_, 64)                                       \
    P(plain, bool, DefaultDrawing, defaultDrawing_, true)                                      \
    P(plain, int, DefaultRowHeight, defaultRowHeight_, 24)                                     \
    P(plain, TColor, FixedColor, fixedColor_, clBtnFace, &ColorIdents)                         \
    P(custom, int, FixedCols, fixedCols_, 1)                                                   \
    P(custom, int, FixedRows, fixedRows_, 1)                                                   \
    P(plain, int, GridLineWidth, gridLineWidth_, 1)                                            \
    P(plain, uint32_t, Options, options_, {}, GridOptionType)                                  \
    P(custom, int, RowCount, rowCount_, 5)                                                     \
    P(plain, TScrollStyle, ScrollBars, scrollBars_, TScrollStyle::ssBoth, ScrollStyleType)

class TStringGrid : public TCustomControl {
    TAMARIN_CLASS(TStringGrid, TSTRINGGRID_PROPERTIES)
public:
    explicit TStringGrid(TComponent* owner);
    int Col() const { return col_; }
    int Row() const { return row_; }
    TGridRect Selection() const { return selection_; }
    const std::string& Cells(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);

private:

    // With the default single fixed column and row, cell (1, 1) is the first that is not a header.
    int col_ = 1;
    int row_ = 1;
    TGridRect selection_{1, 1, 1, 1};
    // Keyed by column, then row, so iteration runs down one column before the next.
    std::map<std::pair<int, int>, std::string> cells_;  // only the cells that hold text
};
