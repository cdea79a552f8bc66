// The string grid's peer: a window of our own class that draws the cells and
// lines, shows scroll bars only while the cells do not fit, and moves the current
// cell and the range selection under the mouse and the navigation keys.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "classlib/grids.h"
#include "classlib/gridselection.h"
#include "classlib/scrolling.h"
#include "classlib/win/accessible_grid.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/wintext.h"


namespace {

// Draws equal-sized cells in a window and turns mouse, key and scroll bar input into moves of a
// current cell, a selected range and the view. Settings and texts are read from the TStringGrid at
// each use, while position, selection and first cell in view live in a GridSelection. WndProc
// passes input to that model, and when it reports a change, Changed updates the scroll bars, asks
// for a repaint and announces a new current cell. Painting, hit testing and accessibility share
// the same step functions, so they agree on where a cell lies. The model exists from AfterCreate
// on.
bool HasOption(const TStringGrid& grid, TGridOption option) {
    return (grid.Options() & SetOf(option)) != 0;
}

class StringGridPeer : public WindowPeer, public GridAccessSource {
public:
    explicit StringGridPeer(TStringGrid& grid) : WindowPeer(grid), grid_(grid) {}
    bool WantsArrows() const override { return true; }

    // What accessibility clients read (accessible_grid.h).
    const TStringGrid& Grid() const override { return grid_; }
    // Gives the cell without its grid lines, in client coordinates, even when it is out of view.
    RECT CellRect(GridCell cell) const override {
        // A scrolled-out cell lies before the first one in view; fixed cells do not scroll.
        int left = ColumnLeft(cell.col), top = RowTop(cell.row);
        // ColumnLeft stops at the end of the fixed columns for a scrolled-out column, so the steps
        // back to it are subtracted here. With one fixed column, steps of 65 and column 4 first in
        // view, column 2 lies at 65 - 2 * 65 = -65.
        if (cell.col >= grid_.FixedCols())
            for (int c = cell.col; c < model_->TopLeft().col; ++c) left -= ColumnStep(c);
        if (cell.row >= grid_.FixedRows())
            for (int r = cell.row; r < model_->TopLeft().row; ++r) top -= RowStep(r);
        return RECT{left, top, left + grid_.DefaultColWidth(), top + grid_.DefaultRowHeight()};
    }
    bool CellInView(GridCell cell) const override {
        RECT client{}, rect = CellRect(cell), visible{};
        GetClientRect(Handle(), &client);
        // A header scrolls out with its row or column.
        const GridCell topLeft = model_->TopLeft();
        // The rectangle alone is not enough: the column just before the first one in view gets a
        // place underneath the fixed columns, inside the client area, and would pass the
        // intersection test although it is not drawn.
        const bool scrolledOut = (cell.col >= grid_.FixedCols() && cell.col < topLeft.col) ||
                                 (cell.row >= grid_.FixedRows() && cell.row < topLeft.row);
        return !scrolledOut && IntersectRect(&visible, &rect, &client);
    }
    // A point past the last cell gives -1 for that coordinate.
    GridCell CellAt(POINT client) const override { return CellAt(client, false); }
    GridCell CurrentCell() const override { return model_->Current(); }
    bool CellSelected(GridCell cell) const override { return !model_->IsFixed(cell) && model_->IsSelected(cell); }

protected:
    void FillCreateParams(CreateParams& params) override {
        WindowPeer::FillCreateParams(params);
        params.className = OwnWindowClass(L"TStringGrid", CS_DBLCLKS);
        params.text.clear();
        // The border is part of the window styles, which is why Update recreates the window when
        // BorderStyle or Ctl3D changes.
        if (grid_.BorderStyle() == TBorderStyle::bsSingle) {
            if (grid_.Ctl3D()) params.exStyle |= WS_EX_CLIENTEDGE;
            else params.style |= WS_BORDER;
        }
    }

    void AfterCreate() override { ResetModel(); }

    void Update(const char* name) override {
        if (Is(name, prop::ColCount, prop::RowCount, prop::FixedCols, prop::FixedRows, prop::Options)) {
            // These properties are copied into the model when it is built, so a change needs a new
            // model, and the old selection and scroll position are dropped with it.
            ResetModel();
        } else if (Is(name, prop::BorderStyle, prop::Ctl3D)) {
            RecreateWindow();
        } else {
            UpdateScrollBars();
        }
        InvalidateRect(Handle(), nullptr, FALSE);
    }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The casts to short keep the sign: while the mouse is captured, a point left of or above
        // the window is negative, and 0xFFFB must read as -5, not 65531. The value has a meaning
        // just for the mouse messages.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        switch (message) {
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS;  // Tab and Enter are the form's
            case WM_ERASEBKGND:
                // Claims the background as erased, because PaintCells covers the whole client
                // area; erasing first would bring back the flicker.
                return 1;
            case WM_PAINT: {
                Painting paint(Handle());
                PaintCells(paint.Dc());
                return 0;
            }
            case WM_SIZE:
                UpdateScrollBars();
                InvalidateRect(Handle(), nullptr, FALSE);
                break;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                // The focus rectangle is drawn according to who has the focus, so both gaining and
                // losing it need a repaint.
                InvalidateRect(Handle(), nullptr, FALSE);
                break;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                if (GetFocus() != Handle()) SetFocus(Handle());
                // A drag starts just when the model accepts the click. The capture then keeps
                // mouse moves coming after the pointer has left the window.
                if (model_->Click(CellAt(at, false), (wParam & MK_SHIFT) != 0)) {
                    dragging_ = true;
                    SetCapture(Handle());
                    Changed();
                }
                return 0;
            case WM_MOUSEMOVE:
                // Clamping lets a drag beyond the last cell go on selecting up to the edge of the
                // grid instead of yielding -1.
                if (dragging_ && (wParam & MK_LBUTTON) && model_->DragTo(CellAt(at, true))) Changed();
                return 0;
            case WM_LBUTTONUP:
                if (dragging_) {
                    // Cleared before the release, since ReleaseCapture sends WM_CAPTURECHANGED
                    // back into this procedure at once.
                    dragging_ = false;
                    ReleaseCapture();
                }
                return 0;
            case WM_CAPTURECHANGED:
                // Also reached when another window takes the capture, so a drag ends even if the
                // button's release never arrives here.
                dragging_ = false;
                break;
            case WM_KEYDOWN:
                if (OnKey(static_cast<UINT>(wParam))) return 0;
                break;
            case WM_HSCROLL:
            case WM_VSCROLL:
                // A null lParam means the window's own bar; otherwise it is the handle of a scroll
                // bar control, and the message goes on to the base class.
                if (lParam == 0) {
                    OnOwnScrollBar(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
                    return 0;
                }
                break;
            default:
                break;
        }
        return WindowPeer::WndProc(message, wParam, lParam);
    }

private:
    // Yields 0 when the option for this kind of line is off, so that neighbouring cells touch.
    int LineWidth(bool vertical, bool fixed) const {
        const TGridOption option = vertical ? (fixed ? TGridOption::goFixedVertLine : TGridOption::goVertLine)
                                            : (fixed ? TGridOption::goFixedHorzLine : TGridOption::goHorzLine);
        return HasOption(grid_, option) ? grid_.GridLineWidth() : 0;
    }
    // Distance from one column's left edge to the next: a width of 64 and a line of 1 give 65.
    int ColumnStep(int col) const { return grid_.DefaultColWidth() + LineWidth(true, col < grid_.FixedCols()); }
    int RowStep(int row) const { return grid_.DefaultRowHeight() + LineWidth(false, row < grid_.FixedRows()); }

    // Left edge of a column in client coordinates, for fixed and scrolled-in columns.
    int ColumnLeft(int col) const {
        int x = 0;
        for (int c = 0; c < std::min(col, grid_.FixedCols()); ++c) x += ColumnStep(c);
        for (int c = model_->TopLeft().col; c < col; ++c) x += ColumnStep(c);
        return x;
    }
    int RowTop(int row) const {
        int y = 0;
        for (int r = 0; r < std::min(row, grid_.FixedRows()); ++r) y += RowStep(r);
        for (int r = model_->TopLeft().row; r < row; ++r) y += RowStep(r);
        return y;
    }

    // The cell under a point; with clamp, the nearest scrollable cell for a drag
    // that left the cells.
    GridCell CellAt(POINT at, bool clamp) const {
        // Walks one axis, adding up steps until the coordinate lies before the running edge; a
        // grid line therefore belongs to the cell before it. At the first scrollable index it
        // jumps to the first one in view. With one fixed column, steps of 65 and column 4 first in
        // view, x = 70 passes column 0 (edge 65), jumps to 4 (edge 130) and returns 4.
        auto find = [&](int coordinate, int count, int fixed, int first, auto step) {
            int edge = 0;
            for (int i = 0; i < count; ++i) {
                if (i == fixed) i = std::max(i, first);
                if (i >= count) break;
                edge += step(i);
                if (coordinate < edge) return i;
            }
            return clamp ? count - 1 : -1;
        };
        GridCell cell{find(at.x, grid_.ColCount(), grid_.FixedCols(), model_->TopLeft().col,
                           [this](int c) { return ColumnStep(c); }),
                      find(at.y, grid_.RowCount(), grid_.FixedRows(), model_->TopLeft().row,
                           [this](int r) { return RowStep(r); })};
        // A negative coordinate would match index 0, which may be a fixed cell, so a drag past the
        // left or top edge is sent to the first scrollable column or row, even if that is scrolled
        // out.
        if (clamp && at.x < 0) cell.col = grid_.FixedCols();
        if (clamp && at.y < 0) cell.row = grid_.FixedRows();
        return cell;
    }

    // Needed whenever a value passed to the constructor below changes. The starting cell is
    // recorded as announced without a notification, so the next one comes when the current cell
    // differs from it.
    void ResetModel() {
        model_ = std::make_unique<GridSelection>(grid_.ColCount(), grid_.RowCount(), grid_.FixedCols(),
                                                 grid_.FixedRows(), HasOption(grid_, TGridOption::goRangeSelect));
        announcedCell_ = model_->Current();
        UpdateScrollBars();
    }

    // Shows a scroll bar on an axis only while the cells of that axis do not all fit.
    void UpdateScrollBars() {
        // WM_SIZE can arrive while the window is still being created, before AfterCreate has built
        // the model.
        if (!Handle() || !model_) return;
        RECT client{};
        GetClientRect(Handle(), &client);
        const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
        // The client area leaves out bars already shown, so their thickness is added back: 183
        // plus a bar of 17 gives 200. The choice then does not depend on the present bars, and the
        // WM_SIZE caused by showing or hiding one leads to the same result instead of toggling it.
        int width = client.right + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        int height = client.bottom + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        int totalWidth = 0, totalHeight = 0, fixedWidth = 0, fixedHeight = 0;
        // Despite its name, totalWidth sums just the scrollable columns here; the fixed ones go to
        // fixedWidth, and the two are added for the choice below. The heights work alike.
        for (int c = 0; c < grid_.ColCount(); ++c) (c < grid_.FixedCols() ? fixedWidth : totalWidth) += ColumnStep(c);
        for (int r = 0; r < grid_.RowCount(); ++r) (r < grid_.FixedRows() ? fixedHeight : totalHeight) += RowStep(r);
        const TScrollStyle bars = grid_.ScrollBars();
        const bool mayHorizontal = bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth;
        const bool mayVertical = bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth;
        const ScrollBarChoice choice =
            ChooseScrollBars(AreaSize{width, height}, AreaSize{fixedWidth + totalWidth, fixedHeight + totalHeight},
                             AreaSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)},
                             mayHorizontal, mayVertical);
        const bool horizontal = choice.horizontal, vertical = choice.vertical;
        width -= vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        height -= horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0;
        const int scrollCols = grid_.ColCount() - grid_.FixedCols(), scrollRows = grid_.RowCount() - grid_.FixedRows();
        // Counts whole columns: a width of 300 less 65 fixed, in steps of 65, gives 3. The inner
        // max avoids dividing by zero, and at least one column counts as visible however narrow
        // the window is. std::clamp requires scrollCols to be 1 or more.
        const int visibleCols = std::clamp((width - fixedWidth) / std::max(1, ColumnStep(grid_.FixedCols())), 1, scrollCols);
        const int visibleRows = std::clamp((height - fixedHeight) / std::max(1, RowStep(grid_.FixedRows())), 1, scrollRows);
        // Comes before the bars are set, so that TopLeft is read after the model has taken in the
        // new page size.
        model_->SetVisibleCells(visibleCols, visibleRows);
        SetBar(SB_HORZ, horizontal, scrollCols, visibleCols, model_->TopLeft().col - grid_.FixedCols());
        SetBar(SB_VERT, vertical, scrollRows, visibleRows, model_->TopLeft().row - grid_.FixedRows());
    }

    // Counts in cells, not pixels, with position 0 at the first scrollable cell. For 10 cells and
    // a page of 3 the range is 0 to 9, and the platform stops the thumb at 9 - 3 + 1 = 7.
    void SetBar(int bar, bool shown, int count, int page, int position) {
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, shown ? count - 1 : 0,
                        shown ? static_cast<UINT>(page) : 0, shown ? position : 0, 0};
        SetScrollInfo(Handle(), bar, &info, TRUE);
        // SetScrollInfo may show or hide the bar by itself depending on range and page, so the
        // wanted state is set afterwards.
        ShowScrollBar(Handle(), bar, shown);
    }

    void OnOwnScrollBar(int bar, WORD code) {
        ScrollRequest request;
        if (!ScrollRequestOf(code, request)) return;
        const bool horizontal = bar == SB_HORZ;
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        GetScrollInfo(Handle(), bar, &info);
        // In scrolled cells: the first cell in view after the fixed ones.
        const int fixed = horizontal ? grid_.FixedCols() : grid_.FixedRows();
        // Recovers the number of scrollable cells that SetBar stored as a range: 0 to 9 gives 10.
        const ScrollAxis axis{info.nMax - info.nMin + 1, std::max(1, static_cast<int>(info.nPage)), true};
        GridCell top = model_->TopLeft();
        // A reference into top, so that the assignment below changes one axis and leaves the other
        // where it was.
        int& position = horizontal ? top.col : top.row;
        // The bar counts from the first scrollable cell, the model from the first cell of the
        // grid. With one fixed column, column 4 is bar position 3, and a target of 4 becomes
        // column 5.
        position = fixed + ScrollTarget(axis, position - fixed, request, 1, ThumbTrackPosition(Handle(), bar));
        model_->ScrollTo(top);
        UpdateScrollBars();
        InvalidateRect(Handle(), nullptr, FALSE);
    }

    // Returns true for every key it maps, even when the model could not move, so that an arrow at
    // the edge of the grid is not handed on to the base class.
    bool OnKey(UINT key) {
        const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
        GridKey move;
        switch (key) {
            case VK_LEFT: move = GridKey::Left; break;
            case VK_RIGHT: move = GridKey::Right; break;
            case VK_UP: move = GridKey::Up; break;
            case VK_DOWN: move = GridKey::Down; break;
            case VK_PRIOR: move = GridKey::PageUp; break;
            case VK_NEXT: move = GridKey::PageDown; break;
            case VK_HOME: move = ctrl ? GridKey::CtrlHome : GridKey::Home; break;
            case VK_END: move = ctrl ? GridKey::CtrlEnd : GridKey::End; break;
            default: return false;
        }
        if (model_->Move(move, shift)) Changed();
        return true;
    }

    void Changed() {
        UpdateScrollBars();
        InvalidateRect(Handle(), nullptr, FALSE);
        // Extending a range or scrolling may leave the current cell alone, so it is compared with
        // the last one announced. The notification comes last, when model and scroll bars are up
        // to date for a client that asks for the cell's rectangle.
        if (!(model_->Current() == announcedCell_)) {
            announcedCell_ = model_->Current();
            NotifyCurrentCellMoved(Handle(), grid_, announcedCell_);
        }
    }

    void PaintCells(HDC target) {
        RECT client{};
        GetClientRect(Handle(), &client);
        // Drawn off screen first, so that a repaint does not flicker.
        HDC dc = CreateCompatibleDC(target);
        // Made from the target, because a new memory DC holds a monochrome bitmap and would give
        // another one. The minimum of 1 covers an empty client area.
        HBITMAP bitmap = CreateCompatibleBitmap(target, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, FontHandle(*grid_.Font()));
        SetBkMode(dc, TRANSPARENT);

        HBRUSH background = CreateSolidBrush(ColorToRGB(grid_.Color()));
        FillRect(dc, &client, background);
        HBRUSH fixed = CreateSolidBrush(ColorToRGB(grid_.FixedColor()));
        // System brushes belong to the platform and are not deleted below, unlike the two created
        // here.
        HBRUSH lines = GetSysColorBrush(COLOR_BTNSHADOW);
        HBRUSH selected = GetSysColorBrush(COLOR_HIGHLIGHT);
        const bool focused = GetFocus() == Handle();

        for (int row = 0; row < grid_.RowCount(); ++row) {
            // Scrolled-out rows are skipped, while the first row below the client area ends the
            // loop, since tops grow with the row number. Columns are treated the same way.
            if (row >= grid_.FixedRows() && row < model_->TopLeft().row) continue;
            const int top = RowTop(row);
            if (top >= client.bottom) break;
            for (int col = 0; col < grid_.ColCount(); ++col) {
                if (col >= grid_.FixedCols() && col < model_->TopLeft().col) continue;
                const int left = ColumnLeft(col);
                if (left >= client.right) break;
                const GridCell cell{col, row};
                const bool isFixed = model_->IsFixed(cell);
                RECT rect{left, top, left + grid_.DefaultColWidth(), top + grid_.DefaultRowHeight()};
                // Both line strips reach into the corner where they meet. A 64 by 24 cell at the
                // origin with lines of 1 gets a right strip from y 0 to 25 and a lower strip from
                // x 0 to 65. A line width of 0 leaves its strip empty.
                RECT lineRight{rect.right, top, rect.right + LineWidth(true, isFixed), top + RowStep(row)};
                RECT lineBelow{left, rect.bottom, left + ColumnStep(col), rect.bottom + LineWidth(false, isFixed)};
                FillRect(dc, &lineRight, lines);
                FillRect(dc, &lineBelow, lines);
                // Fixed cells keep their own colour even if the model's range should cover them,
                // as in CellSelected.
                const bool isSelected = !isFixed && model_->IsSelected(cell);
                FillRect(dc, &rect, isFixed ? fixed : isSelected ? selected : background);
                if (isFixed) {
                    RECT edge = rect;
                    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
                }
                const std::wstring text = AnsiToWin(grid_.Cells(col, row));
                if (!text.empty()) {
                    RECT inner = rect;
                    InflateRect(&inner, -2, 0);
                    SetTextColor(dc, isSelected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ColorToRGB(grid_.Font()->Color()));
                    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next
                    // character.
                    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
                              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
                }
                // Drawn after fill and text, as it inverts the pixels beneath it and a later fill
                // would cover it.
                if (focused && cell == model_->Current()) DrawFocusRect(dc, &rect);
            }
        }
        BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        DeleteObject(background);
        DeleteObject(fixed);
        // The old objects go back first, because a bitmap still selected into a DC cannot be
        // deleted. The font is not deleted: FontHandle shares it for the life of the process.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    TStringGrid& grid_;
    // Null until AfterCreate; replaced as a whole by ResetModel.
    std::unique_ptr<GridSelection> model_;
    // The current cell last reported to accessibility clients, or the starting cell after a reset.
    GridCell announcedCell_{0, 0};
    // True from an accepted press until the button is released or the capture is lost.
    bool dragging_ = false;
};

}  // namespace

// The peer class is local to this file, so this registration is how other code comes to create one
// for a TStringGrid.
void RegisterGridsPeers() {
    RegisterPeer<StringGridPeer, TStringGrid>("TStringGrid");
}
