// The grid's current cell and range selection under clicks, drags and keys, on the
// program's 5 x 5 grid with one fixed row and column unless a case says otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/gridselection.h"

namespace {

// One scripted input. A Key step uses key and shift, a Click uses cell and shift, and a Drag uses
// cell alone. The fields a kind does not need hold fillers that the switch in the test does not
// read.
struct Step {
    enum Kind { Key, Click, Drag } kind;
    GridKey key;
    GridCell cell;
    bool shift;
};

Step K(GridKey key, bool shift = false) { return Step{Step::Key, key, {}, shift}; }
Step C(int col, int row, bool shift = false) { return Step{Step::Click, GridKey::Left, {col, row}, shift}; }
// A drag has no shift because DragTo takes only the cell. In the table a drag follows a click,
// whose cell stays as the fixed corner of the range.
Step D(int col, int row) { return Step{Step::Drag, GridKey::Left, {col, row}, false}; }

// Rows that stop after selection get the defaults: four visible rows, which is all the scrollable
// rows of a five-row grid with one fixed, and range selection switched on.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
    GridCell current;
    TGridRect selection;
    int visibleRows = 4;
    bool rangeSelect = true;
};

class GridSelectionScenarios : public testing::TestWithParam<Scenario> {};

TEST_P(GridSelectionScenarios, CurrentCellAndSelection) {
    const Scenario& s = GetParam();
    GridSelection grid(5, 5, 1, 1, s.rangeSelect);
    // The view is sized before the steps run because the page keys move by the visible rows. From
    // row 1, PageDown lands on row 3 with two visible rows; with four it would reach row 5 and is
    // held at row 4.
    grid.SetVisibleCells(4, s.visibleRows);
    for (const Step& step : s.steps) {
        switch (step.kind) {
            case Step::Key: grid.Move(step.key, step.shift); break;
            case Step::Click: grid.Click(step.cell, step.shift); break;
            case Step::Drag: grid.DragTo(step.cell); break;
        }
    }
    EXPECT_EQ(s.current.col, grid.Current().col);
    EXPECT_EQ(s.current.row, grid.Current().row);
    // Both ends of the rectangle are inclusive, so a single cell has left equal to right and top
    // equal to bottom.
    const TGridRect r = grid.Selection();
    EXPECT_EQ(s.selection.left, r.left);
    EXPECT_EQ(s.selection.top, r.top);
    EXPECT_EQ(s.selection.right, r.right);
    EXPECT_EQ(s.selection.bottom, r.bottom);
    // Whatever happened, no fixed cell is current or selected.
    EXPECT_GE(r.left, 1);
    EXPECT_GE(r.top, 1);
}

// googletest appends this to the test's name, so scenario names must be unique and made of letters
// and digits, without spaces.
std::string ScenarioName(const testing::TestParamInfo<Scenario>& info) {
    return info.param.name;
}

// A selection is written left, top, right, bottom. It spans the anchor and the current cell,
// whichever way round they lie: after Right the anchor is column 2, two shifted Lefts bring the
// current cell to column 1 and hold it there, and the selection is columns 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Table, GridSelectionScenarios,
    testing::Values(
        Scenario{"StartsAtFirstScrollableCell", {}, {1, 1}, {1, 1, 1, 1}},
        Scenario{"ShiftRightAtStartSelectsColumnsOneAndTwo", {K(GridKey::Right, true)}, {2, 1}, {1, 1, 2, 1}},
        Scenario{"RightWithoutShiftMovesTheSingleCell", {K(GridKey::Right)}, {2, 1}, {2, 1, 2, 1}},
        Scenario{"ShiftThenPlainKeyCollapses", {K(GridKey::Right, true), K(GridKey::Down)}, {2, 2}, {2, 2, 2, 2}},
        Scenario{"ShiftLeftShrinksBack", {K(GridKey::Right, true), K(GridKey::Right, true), K(GridKey::Left, true)},
                 {2, 1}, {1, 1, 2, 1}},
        Scenario{"ShiftLeftOfTheAnchorStopsAtTheEdge", {K(GridKey::Right), K(GridKey::Left, true), K(GridKey::Left, true)},
                 {1, 1}, {1, 1, 2, 1}},
        Scenario{"LeftAndUpStopAtTheFixedLine", {K(GridKey::Left, true), K(GridKey::Up, true)}, {1, 1}, {1, 1, 1, 1}},
        Scenario{"RightAndDownStopAtTheLastCell", {K(GridKey::CtrlEnd), K(GridKey::Right), K(GridKey::Down)},
                 {4, 4}, {4, 4, 4, 4}},
        Scenario{"EndAndHomeStayInTheRow", {K(GridKey::Down), K(GridKey::End), K(GridKey::Home, true)},
                 {1, 2}, {1, 2, 4, 2}},
        Scenario{"CtrlEndWithShiftSelectsAllScrollable", {K(GridKey::CtrlEnd, true)}, {4, 4}, {1, 1, 4, 4}},
        Scenario{"CtrlHomeReturns", {C(3, 3), K(GridKey::CtrlHome)}, {1, 1}, {1, 1, 1, 1}},
        Scenario{"PageDownByAWholePageClamps", {K(GridKey::PageDown)}, {1, 4}, {1, 4, 1, 4}},
        Scenario{"PageDownByTwoVisibleRows", {K(GridKey::PageDown)}, {1, 3}, {1, 3, 1, 3}, 2},
        Scenario{"PageUpWithShiftFromTheBottom", {K(GridKey::CtrlEnd), K(GridKey::PageUp, true)}, {4, 2}, {4, 2, 4, 4}, 2},
        Scenario{"ClickMakesSingleCell", {K(GridKey::Right, true), C(3, 2)}, {3, 2}, {3, 2, 3, 2}},
        Scenario{"ShiftClickExtendsFromCurrent", {C(2, 2), C(4, 3, true)}, {4, 3}, {2, 2, 4, 3}},
        Scenario{"ClickOnFixedRowSelectsNothing", {C(3, 3), C(2, 0)}, {3, 3}, {3, 3, 3, 3}},
        Scenario{"ClickOnFixedColumnSelectsNothing", {C(3, 3), C(0, 2, true)}, {3, 3}, {3, 3, 3, 3}},
        Scenario{"ClickOutsideSelectsNothing", {C(9, 9)}, {1, 1}, {1, 1, 1, 1}},
        Scenario{"DragExtendsFromTheClickedCell", {C(2, 2), D(3, 3), D(4, 4)}, {4, 4}, {2, 2, 4, 4}},
        Scenario{"DragIntoTheFixedRowStopsAtTheEdge", {C(3, 3), D(0, 0)}, {1, 1}, {1, 1, 3, 3}},
        Scenario{"WithoutRangeSelectShiftMovesOnly", {K(GridKey::Right, true)}, {2, 1}, {2, 1, 2, 1}, 4, false}),
    ScenarioName);

TEST(GridSelectionView, CurrentCellIsScrolledIntoViewAndViewClamps) {
    GridSelection grid(5, 5, 1, 1, true);
    grid.SetVisibleCells(2, 2);
    grid.Move(GridKey::CtrlEnd, false);
    // With two of the four scrollable columns and rows visible, the last cell (4,4) is in view
    // when the top left is (3,3).
    EXPECT_EQ((GridCell{3, 3}), grid.TopLeft());
    grid.Move(GridKey::Home, false);
    EXPECT_EQ(1, grid.TopLeft().col);
    // Both coordinates are out of range on purpose: column 9 is held at 3, the last start that
    // still fills the view, and row -4 at 1, just past the fixed row.
    grid.ScrollTo(GridCell{9, -4});
    EXPECT_EQ((GridCell{3, 1}), grid.TopLeft());
    grid.SetVisibleCells(4, 4);  // everything fits: nothing to scroll
    EXPECT_EQ((GridCell{1, 1}), grid.TopLeft());
    EXPECT_EQ((GridCell{1, 1}), grid.MaxTopLeft());
}

}  // namespace
