// The string grid: columns and rows of text cells with fixed headers.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "classlib/controls.h"

enum class TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected, goRowSizing,
    goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking
};
extern const EnumInfo GridOptionType;

struct TGridRect {
    int left, top, right, bottom;
};

class TStringGrid : public TCustomControl {
    TAMARIN_CLASS(TStringGrid)
public:
    explicit TStringGrid(TComponent* owner);
    int ColCount() const { return colCount_; }
    void SetColCount(int value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int value);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);
    // Cell sizes are not scaled with the layout.
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int value);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int value);
    uint32_t Options() const { return options_; }
    void SetOptions(uint32_t value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool value);
    int Col() const { return col_; }
    int Row() const { return row_; }
    TGridRect Selection() const { return selection_; }
    const std::string& Cells(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);

private:

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    uint32_t options_;
    TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
    TColor fixedColor_ = clBtnFace;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    bool defaultDrawing_ = true;
    int col_ = 1;
    int row_ = 1;
    TGridRect selection_{1, 1, 1, 1};
    std::map<std::pair<int, int>, std::string> cells_;  // only the cells that hold text
};
