// The main window of Tamarin1 written directly against the Windows API: the same
// windows (classes, styles, positions, sizes, texts), the same items, menu bar and
// fonts, built by hand without a form description or a class library. The start-up
// benchmark compares Tamarin1 with it.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstring>

#include "bench/phase_clock.h"
#include "bench/resize_cycle.h"

namespace {

HINSTANCE instance;
// Created in WinMain before the form, because Child reads it as its default font at each call and
// the paint code selects it.
HFONT windowFont;
// Each handle stays null until its creating call returns. The status bar is created last, so
// LayOut takes a non-null statusBar as the sign that the tool bar exists too.
HWND form, button1, toolBar, statusBar;
// True while LayOut runs. Showing or hiding a scroll bar changes the client area and sends WM_SIZE
// to the form, which would otherwise enter LayOut again halfway through.
bool layingOut = false;

// ---- the menu bar ----

struct MenuLine {
    int level;  // 1: on the bar, 2: in the drop-down of the last level 1 item
    const wchar_t* text;  // "-" is a separator
};

// The order is the structure: a level 2 line belongs to the nearest level 1 line above it, so the
// table must begin with level 1. Text after \t goes into the right-hand shortcut column.
const MenuLine kMenu[] = {
    {1, L"ファイル(&F)"}, {2, L"新規作成(&N)"}, {2, L"開く(&O)..."}, {2, L"上書き保存(&S)"},
    {2, L"名前をつけて保存(&A)..."}, {2, L"-"}, {2, L"印刷(&P)..."}, {2, L"ページ設定(&R)..."}, {2, L"-"},
    {2, L"終了(&X)"},
    {1, L"編集(&E)"}, {2, L"元に戻す(&U)\tCtrl+Z"}, {2, L"<コマンド> やり直し(&R)"}, {2, L"-"},
    {2, L"切り取り(&T)\tCtrl+X"}, {2, L"コピー(&C)\tCtrl+C"}, {2, L"貼り付け(&P)\tCtrl+V"},
    {2, L"形式を選択して貼り付け(&S)..."}, {2, L"-"}, {2, L"検索(&F)..."}, {2, L"置換(&E)..."},
    {2, L"移動(&G)..."}, {2, L"-"}, {2, L"リンクの設定(&K)..."}, {2, L"オブジェクト(&O)"},
    {1, L"ヘルプ(&H)"}, {2, L"目次(&C)"}, {2, L"トピックの検索(&S)..."}, {2, L"ヘルプの使い方(&H)"},
    {2, L"バージョン情報(&A)..."},
};

// Builds the bar in one pass, with dropDown holding the menu being filled. Only real items use up
// a command number: the first four file items get 100 to 103, the separator none, and the print
// item 104.
HMENU CreateMenuBar() {
    HMENU bar = CreateMenu(), dropDown = nullptr;
    UINT command = 100;
    for (const MenuLine& line : kMenu) {
        if (line.level == 1) {
            dropDown = CreatePopupMenu();
            // With MF_POPUP the identifier argument carries the menu handle. The drop-down is
            // attached while still empty; items appended later through the same handle show up in
            // it, and it is destroyed together with the bar.
            AppendMenuW(bar, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(dropDown), line.text);
        } else if (line.text[0] == L'-' && line.text[1] == 0) {
            AppendMenuW(dropDown, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(dropDown, MF_STRING, command++, line.text);
        }
    }
    return bar;
}

// ---- window classes of our own ----

void RegisterOwnClass(const wchar_t* name, UINT style, WNDPROC procedure, HICON icon = nullptr) {
    // Zeroing leaves the background brush null, so DefWindowProc does not erase these windows; the
    // form, panel, grid and tab sheet procedures answer WM_ERASEBKGND themselves.
    WNDCLASSW windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
}

// The rectangle is taken by value, so callers keep theirs. The transparent mode preserves the face
// painted before the text, and DT_VCENTER takes effect only together with DT_SINGLELINE.
void DrawCentredText(HDC dc, const wchar_t* text, RECT rect) {
    SelectObject(dc, windowFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(dc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- a change of size ----

// What the content needs: the calendar's right edge, the tree's bottom edge plus the
// status bar. This program never scrolls: the bars show, the content stays.
const int kContentWidth = 583, kContentHeight = 428, kStatusHeight = 19;

// The scroll bars while the content does not fit (a bar taking room can bring the
// other), the tool bar across and the status bar along the bottom of the area laid
// out, which is never smaller than the content, both moved in one batch; the grip
// only while the status bar's corner is the client area's.
void LayOut() {
    if (layingOut || !statusBar) return;
    layingOut = true;
    RECT client;
    GetClientRect(form, &client);
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The client area excludes scroll bars that are showing, so their thickness is added back. The
    // decision below then starts from the same size whether or not bars are visible now.
    const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
    bool horizontal = false, vertical = false;
    // The second pass catches a vertical bar that forces a horizontal one. With 17-pixel bars and
    // 590 by 420 available, pass one finds 590 wide enough but 420 too low; pass two finds 590 -
    // 17 = 573 below 583 and sets both. The opposite case is settled within one pass, since
    // vertical is computed from the new horizontal.
    for (int pass = 0; pass < 2; ++pass) {
        horizontal = width - (vertical ? barWidth : 0) < kContentWidth;
        vertical = height - (horizontal ? barHeight : 0) < kContentHeight;
    }
    const int pageWidth = width - (vertical ? barWidth : 0), pageHeight = height - (horizontal ? barHeight : 0);
    // The range is inclusive, hence the minus one: positions 0 to 582 stand for 583 pixels, and
    // the page size makes the thumb proportional to the visible part. The same structure is reused
    // for the vertical bar with only nMax and nPage changed.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, kContentWidth - 1,
                    static_cast<UINT>(pageWidth), 0, 0};
    if (horizontal) SetScrollInfo(form, SB_HORZ, &info, TRUE);
    ShowScrollBar(form, SB_HORZ, horizontal);
    info.nMax = kContentHeight - 1;
    info.nPage = static_cast<UINT>(pageHeight);
    if (vertical) SetScrollInfo(form, SB_VERT, &info, TRUE);
    ShowScrollBar(form, SB_VERT, vertical);

    const int areaWidth = pageWidth > kContentWidth ? pageWidth : kContentWidth;
    const int areaHeight = pageHeight > kContentHeight ? pageHeight : kContentHeight;
    // Must be read before the batch moves the bar, because the old width decides further down
    // whether a repaint is needed.
    RECT oldStatus;
    GetWindowRect(statusBar, &oldStatus);
    // A batch may hold only windows with the same parent; both bars are children of the form. Each
    // DeferWindowPos call can return a different handle, so the result has to replace the previous
    // one.
    HDWP batch = BeginDeferWindowPos(2);
    batch = DeferWindowPos(batch, toolBar, nullptr, 0, 0, areaWidth, 22, SWP_NOZORDER | SWP_NOACTIVATE);
    batch = DeferWindowPos(batch, statusBar, nullptr, 0, areaHeight - kStatusHeight, areaWidth, kStatusHeight,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    EndDeferWindowPos(batch);
    const LONG_PTR statusStyle = GetWindowLongPtrW(statusBar, GWL_STYLE);
    // Equal sizes mean that neither dimension was raised to the content's minimum. A page of 573
    // by 403 gives an area of 583 by 428, which puts the bar's corner outside the client area, so
    // no grip.
    const bool grip = areaWidth == pageWidth && areaHeight == pageHeight;
    // Touches the style only when the grip really changes; setting the style bit repaints nothing
    // by itself, so the bar is invalidated as well.
    if (grip != ((statusStyle & SBARS_SIZEGRIP) != 0)) {
        SetWindowLongPtrW(statusBar, GWL_STYLE, grip ? statusStyle | SBARS_SIZEGRIP : statusStyle & ~SBARS_SIZEGRIP);
        InvalidateRect(statusBar, nullptr, TRUE);
    } else if (oldStatus.right - oldStatus.left != areaWidth) {
        InvalidateRect(statusBar, nullptr, TRUE);  // the grip or the panel's edge moved
    }
    layingOut = false;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // Runs inside whatever call changed the size, such as the SetWindowPos of the resize
            // cycle, so the layout is finished when that call returns.
            LayOut();
            return 0;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            // A nonzero result tells the system that the background is done; WM_PAINT then adds
            // only what lies on top.
            return 1;
        }
        case WM_PAINT: {  // the speed button; the empty image draws nothing
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            // The speed button has no window of its own, so the form draws it, at 88 to 185 across
            // and 184 to 206 down. BF_ADJUST shrinks the rectangle to the inside of the bevel, and
            // the caption is centred in what remains.
            RECT speedButton{88, 184, 88 + 97, 184 + 22};
            FillRect(dc, &speedButton, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &speedButton, EDGE_RAISED, BF_RECT | BF_ADJUST);
            DrawCentredText(dc, L"SpeedButton", speedButton);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DRAWITEM: {  // the bitmap button without a bitmap
            // BitBtn1 is the only owner-drawn control whose parent is the form, so the control's
            // identifier is not checked.
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            RECT rect = item->rcItem;
            // The focus frame takes the outermost pixel; shrinking the rectangle first keeps the
            // face and bevel from painting over it.
            if (item->itemState & ODS_FOCUS) {
                FrameRect(item->hDC, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
                InflateRect(&rect, -1, -1);
            }
            FillRect(item->hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
            RECT edge = rect;
            DrawEdge(item->hDC, &edge, EDGE_RAISED, BF_RECT);
            DrawCentredText(item->hDC, L"BitBtn1", rect);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // The text background colour and the returned brush must agree, or the caption would
            // stand in a box of another colour. The brush belongs to the system and must not be
            // deleted.
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_ACTIVATE:
            // The low word is the activation state, the high word is nonzero for a minimised
            // window. Returning here keeps DefWindowProc from moving the focus to the form itself;
            // deactivation and the minimised case still go to it.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                SetFocus(button1);
                SendMessageW(button1, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Only ends the message loop. Since DefWindowProc is not called, the form lives on
            // until WinMain destroys it.
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The panel: a raised one-pixel bevel, and the label drawn on it.
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT rect;
            GetClientRect(window, &rect);
            DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
            SelectObject(dc, windowFont);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // The label is drawn text, not a child window. DT_NOCLIP lets it run past this
            // rectangle if the font comes out wider than 30 pixels.
            RECT label{8, 8, 38, 20};
            DrawTextW(dc, L"テスト", -1, &label, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
            EndPaint(window, &paint);
            return 0;
        }
        // Button1 and CheckBox1 are children of the panel, so their colour requests arrive here
        // and not in FormProc.
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The string grid: 5 by 5 empty cells of 20 by 15 pixels, the first row and column fixed.
LRESULT CALLBACK GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Claims the erase without drawing: WM_PAINT fills the whole client area itself, so
            // erasing first would only add flicker.
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
            // The steps of 21 and 16 are the cell size plus one pixel for the grid line. Cell 1,1
            // therefore covers pixels 21 to 40 across and 16 to 30 down.
            for (int row = 0, y = 0; row < 5; ++row, y += 16) {
                for (int col = 0, x = 0; col < 5; ++col, x += 21) {
                    RECT cell{x, y, x + 20, y + 15};
                    const bool fixed = row == 0 || col == 0;
                    FillRect(dc, &cell, GetSysColorBrush(fixed ? COLOR_BTNFACE : COLOR_WINDOW));
                    if (fixed) DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
                    // The first cell that is not fixed is shown as the selected one.
                    if (row == 1 && col == 1) FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
                }
            }
            HPEN lines = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
            HGDIOBJ old = SelectObject(dc, lines);
            // Each line falls in the one-pixel gap after a cell: verticals at 20, 41, 62, 83 and
            // 104, horizontals at 15, 31, 47, 63 and 79. LineTo leaves out its end point, so the
            // lines stop at the edge of the 105 by 80 grid.
            for (int i = 1; i <= 5; ++i) {
                MoveToEx(dc, i * 21 - 1, 0, nullptr);
                LineTo(dc, i * 21 - 1, 5 * 16);
                MoveToEx(dc, 0, i * 16 - 1, nullptr);
                LineTo(dc, 5 * 21, i * 16 - 1);
            }
            // The pen has to leave the device context before it can be deleted.
            SelectObject(dc, old);
            DeleteObject(lines);
            EndPaint(window, &paint);
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A sheet paints just its background; its caption is shown by the tab control, which gets the same
// text separately.
LRESULT CALLBACK TabSheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// ---- the controls ----

const DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// Creates a visible child at a position relative to its parent's client area. The null menu
// argument means identifier 0 for each child, so controls are told apart by handle. The default
// font is read at the time of the call.
HWND Child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y,
           int width, int height, HFONT font = windowFont) {
    HWND window = CreateWindowExW(exStyle, className, text, kChild | style, x, y, width, height, parent, nullptr,
                                  instance, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

// The weekday is not computed: both callers pass 3 May 2006, and a different date would need its
// own value there.
SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wDayOfWeek = 3;  // 3 May 2006 was a Wednesday
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

// The picker's drop-down calendar and the separate month calendar take the same part and colour
// arguments and differ only in the message, so one table serves both.
void SetCalendarColours(HWND window, UINT message) {
    const struct {
        int part;
        COLORREF colour;
    } parts[] = {
        {MCSC_BACKGROUND, GetSysColor(COLOR_WINDOW)},       {MCSC_TEXT, GetSysColor(COLOR_WINDOWTEXT)},
        {MCSC_TITLEBK, GetSysColor(COLOR_ACTIVECAPTION)},   {MCSC_TITLETEXT, RGB(255, 255, 255)},
        {MCSC_MONTHBK, GetSysColor(COLOR_WINDOW)},          {MCSC_TRAILINGTEXT, GetSysColor(COLOR_INACTIVECAPTIONTEXT)},
    };
    for (const auto& p : parts) SendMessageW(window, message, p.part, p.colour);
}

void CreateStandardControls() {
    HWND panel = Child(form, L"TPanel", L"", WS_CLIPCHILDREN, 0, 8, 32, 281, 41);
    // Placed inside the panel: 48, 8 there is 56, 40 on the form. FormProc gives this button the
    // focus on activation, which is why its handle is kept.
    button1 = Child(panel, L"BUTTON", L"Button1", BS_PUSHBUTTON | WS_TABSTOP, 0, 48, 8, 75, 25);
    HWND check = Child(panel, L"BUTTON", L"CheckBox1", BS_3STATE | WS_TABSTOP, 0, 144, 8, 97, 17);
    SendMessageW(check, BM_SETCHECK, BST_UNCHECKED, 0);

    HWND memo = Child(form, L"EDIT", L"Memo1", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP,
                      WS_EX_CLIENTEDGE, 8, 80, 145, 41);
    // A limit of zero lifts the default text limit to the largest the control supports; it does
    // not forbid input.
    SendMessageW(memo, EM_LIMITTEXT, 0, 0);

    HWND group = Child(form, L"BUTTON", L"GroupBox1", BS_GROUPBOX | WS_CLIPCHILDREN, 0, 160, 80, 129, 57);
    // The radio buttons are children of the group box, so their positions count from its corner.
    // BS_RADIOBUTTON is not an automatic style, so the check mark is set by message.
    HWND radio1 = Child(group, L"BUTTON", L"RadioButton1", BS_RADIOBUTTON | WS_TABSTOP, 0, 8, 16, 113, 17);
    Child(group, L"BUTTON", L"RadioButton2", BS_RADIOBUTTON, 0, 8, 32, 113, 17);
    SendMessageW(radio1, BM_SETCHECK, BST_CHECKED, 0);

    HWND list = Child(form, L"LISTBOX", L"", LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                      WS_TABSTOP, WS_EX_CLIENTEDGE, 296, 24, 121, 49);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"ListBox"));

    HWND combo = Child(form, L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL |
                       WS_TABSTOP, 0, 8, 128, 145, 20);
    SendMessageW(combo, CB_LIMITTEXT, 0, 0);
    SendMessageW(combo, CB_SETMINVISIBLE, 8, 0);
    // The window's height includes the dropped-down list of eight rows.
    const int rowHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    // Closed height plus eight rows plus two pixels of border: rows of 12 pixels would give 20 +
    // 96 + 2 = 118. The row height is asked for after Child has set the font, since it depends on
    // it.
    SetWindowPos(combo, nullptr, 8, 128, 145, 20 + 8 * rowHeight + 2, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(combo, L"ComboBox1");

    HWND scroll = Child(form, L"SCROLLBAR", L"", SBS_HORZ | WS_TABSTOP, 0, 8, 160, 121, 17);
    SCROLLINFO range{sizeof range, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 0, 0, 0};
    SetScrollInfo(scroll, SB_CTL, &range, TRUE);

    // The owner-draw style makes the system send WM_DRAWITEM to the form, where FormProc paints
    // the button.
    Child(form, L"BUTTON", L"BitBtn1", BS_OWNERDRAW | WS_TABSTOP, 0, 8, 184, 75, 25);
    Child(form, L"TStringGrid", L"", WS_TABSTOP, WS_EX_CLIENTEDGE, 8, 216, 121, 89);
}

void CreateFrame() {
    // The two CCS styles stop the tool bar from placing and sizing itself, which leaves both to
    // LayOut.
    toolBar = Child(form, TOOLBARCLASSNAMEW, L"ToolBar1",
                         WS_CLIPCHILDREN | CCS_NOPARENTALIGN | CCS_NORESIZE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE, 0,
                         0, 0, 610, 22);
    // Has to precede the first added button, because it tells the control which layout of TBBUTTON
    // the program uses.
    SendMessageW(toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    SendMessageW(toolBar, TB_SETINDENT, 0, 0);
    SendMessageW(toolBar, TB_SETMAXTEXTROWS, 1, 0);
    // The null entry marks the separator.
    const wchar_t* captions[] = {L"ToolButton1", L"ToolButton2", nullptr, L"ToolButton4"};
    for (int i = 0; i < 4; ++i) {
        TBBUTTON button{};
        button.idCommand = i + 1;
        button.fsState = TBSTATE_ENABLED;
        if (captions[i]) {
            button.fsStyle = BTNS_BUTTON;
            button.iBitmap = I_IMAGENONE;
            button.iString = reinterpret_cast<INT_PTR>(captions[i]);
        } else {
            button.fsStyle = BTNS_SEP;
            // For a separator this field is the width in pixels, not an image index.
            button.iBitmap = 8;
        }
        SendMessageW(toolBar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    // Equal minimum and maximum pin the button width at 69, whatever the caption's length.
    SendMessageW(toolBar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(69, 69));
    SendMessageW(toolBar, TB_SETBUTTONSIZE, 0, MAKELPARAM(69, 20));
    SetWindowPos(toolBar, nullptr, 0, 0, 610, 22, SWP_NOZORDER | SWP_NOACTIVATE);

    HWND pages = Child(form, WC_TABCONTROLW, L"", WS_CLIPCHILDREN | WS_TABSTOP, 0, 200, 160, 153, 65);
    const wchar_t* tabs[] = {L"TabSheet1", L"TabSheet2"};
    for (int i = 0; i < 2; ++i) {
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<wchar_t*>(tabs[i]);
        SendMessageW(pages, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&tab));
    }
    SendMessageW(pages, TCM_SETCURSEL, 0, 0);
    // Starts as the whole control and is cut down to the page area by TCM_ADJUSTRECT. The tabs
    // must already be inserted, since their row takes its height from it. The result is in the
    // control's own coordinates and so serves directly as the sheets' position.
    RECT display{0, 0, 153, 65};
    SendMessageW(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (int i = 0; i < 2; ++i) {
        HWND sheet = Child(pages, L"TTabSheet", tabs[i], WS_CLIPCHILDREN, 0, display.left, display.top,
                           display.right - display.left, display.bottom - display.top);
        // Child creates each window visible; all sheets but the first are hidden to match the
        // selected tab.
        if (i != 0) ShowWindow(sheet, SW_HIDE);
    }
}

void CreateCommonControls() {
    // Loading the library registers the RICHEDIT class, so it must come before the window is
    // created, and the library stays loaded as long as the window needs it.
    LoadLibraryW(L"RICHED32.DLL");
    HWND rich = Child(form, L"RICHEDIT", L"RichEdit1", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP,
                      WS_EX_CLIENTEDGE, 296, 88, 121, 49);
    // Notifications are off while the control is set up and limited to ENM_CHANGE once the format
    // is in place. The zero target device below wraps lines at the window's width.
    SendMessageW(rich, EM_SETEVENTMASK, 0, 0);
    SendMessageW(rich, EM_SETTARGETDEVICE, 0, 0);
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    // The mask names bold, italic, underline and strikeout while the zeroed effects leave their
    // bits clear, which switches them off explicitly.
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                    CFM_STRIKEOUT;
    // The unit is a twentieth of a point, so 9 points are 180.
    format.yHeight = 9 * 20;
    format.bCharSet = SHIFTJIS_CHARSET;
    format.crTextColor = GetSysColor(COLOR_WINDOWTEXT);
    lstrcpyW(format.szFaceName, L"ＭＳ Ｐゴシック");
    // The default format covers text entered later; the second call formats the text already
    // there.
    SendMessageW(rich, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessageW(rich, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    SendMessageW(rich, EM_SETEVENTMASK, 0, ENM_CHANGE);

    HWND track = Child(form, TRACKBAR_CLASSW, L"", TBS_FIXEDLENGTH | TBS_ENABLESELRANGE | TBS_HORZ | TBS_BOTTOM |
                       TBS_AUTOTICKS | WS_TABSTOP, 0, 432, 88, 150, 45);
    // FALSE postpones drawing; the final TBM_SETPOS with TRUE redraws the track bar once with all
    // settings in place.
    SendMessageW(track, TBM_SETRANGEMIN, FALSE, 0);
    SendMessageW(track, TBM_SETRANGEMAX, FALSE, 10);
    SendMessageW(track, TBM_SETTICFREQ, 1, 0);
    SendMessageW(track, TBM_SETLINESIZE, 0, 1);
    SendMessageW(track, TBM_SETPAGESIZE, 0, 2);
    SendMessageW(track, TBM_SETTHUMBLENGTH, 20, 0);
    SendMessageW(track, TBM_SETSELSTART, FALSE, 0);
    SendMessageW(track, TBM_SETSELEND, FALSE, 0);
    SendMessageW(track, TBM_SETPOS, TRUE, 0);

    HWND progress = Child(form, PROGRESS_CLASSW, L"", 0, 0, 144, 264, 150, 17);
    SendMessageW(progress, PBM_SETRANGE32, 0, 100);
    SendMessageW(progress, PBM_SETSTEP, 10, 0);
    SendMessageW(progress, PBM_SETPOS, 0, 0);

    HWND upDown = Child(form, UPDOWN_CLASSW, L"", UDS_ARROWKEYS, 0, 512, 24, 17, 25);
    SendMessageW(upDown, UDM_SETRANGE32, 0, 100);
    SendMessageW(upDown, UDM_SETPOS32, 0, 0);
    SetWindowPos(upDown, nullptr, 512, 24, 17, 25, SWP_NOZORDER | SWP_NOACTIVATE);  // it picks its own width

    HWND picker = Child(form, DATETIMEPICK_CLASSW, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP, WS_EX_CLIENTEDGE, 144,
                        232, 186, 20);
    SetCalendarColours(picker, DTM_SETMCCOLOR);
    SYSTEMTIME picked = Date(2006, 5, 3, 22, 4, 27);
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));

    // The right edge, 392 + 191 = 583, is kContentWidth; moving or widening the calendar means
    // changing that constant too.
    HWND calendar = Child(form, MONTHCAL_CLASSW, L"", 0, 0, 392, 144, 191, 154);
    SetCalendarColours(calendar, MCM_SETCOLOR);
    SYSTEMTIME selected = Date(2006, 5, 3, 0, 15, 27);
    SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));

    // The bottom edge, 312 + 97 = 409, plus the status bar's 19 gives kContentHeight, 428.
    HWND tree = Child(form, WC_TREEVIEWW, L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_DISABLEDRAGDROP | TVS_FULLROWSELECT | WS_TABSTOP, WS_EX_CLIENTEDGE, 8, 312, 121, 97);
    const wchar_t* nodes[][3] = {{L"test1", L"test2", L"test3"}, {L"test4", L"test5", L"test6"}};
    for (const auto& node : nodes) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<wchar_t*>(node[0]);
        // The structure still names the root when the message is sent; the returned handle then
        // replaces it, so the inner loop hangs the next two texts under this node, as test2 and
        // test3 under test1.
        insert.hParent = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0,
                                                                  reinterpret_cast<LPARAM>(&insert)));
        for (int child = 1; child < 3; ++child) {
            insert.item.pszText = const_cast<wchar_t*>(node[child]);
            SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
        }
    }

    HWND list = Child(form, WC_LISTVIEWW, L"", LVS_REPORT | WS_TABSTOP, WS_EX_CLIENTEDGE, 136,
                      296, 241, 81);
    const struct {
        const wchar_t* caption;
        int width;
    } columns[] = {{L"a", 50}, {L"c", 80}, {L"b", 80}};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = columns[i].width;
        column.pszText = const_cast<wchar_t*>(columns[i].caption);
        // Column i shows subitem i; column 0 shows the item's own text.
        column.iSubItem = i;
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    const wchar_t* rows[][3] = {{L"01", L"test1-1", L"test1-2"},
                                {L"02", L"test2-1", L"test2-2"},
                                {L"03", L"test3-1", L"test3-2"}};
    for (int row = 0; row < 3; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(rows[row][0]);
        item.lParam = row;
        // An insert sets only the first column, so the returned index is used to fill the other
        // two.
        const int index = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        for (int sub = 1; sub < 3; ++sub) {
            LVITEMW subItem{};
            // LVM_SETITEMTEXTW takes the row from wParam and reads only the subitem and text, so
            // the mask can stay zero.
            subItem.iSubItem = sub;
            subItem.pszText = const_cast<wchar_t*>(rows[row][sub]);
            SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&subItem));
        }
    }
}

// The status bar along the bottom edge of the client area, in the system's status font.
void CreateStatusBar() {
    RECT client;
    GetClientRect(form, &client);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    statusBar = Child(form, STATUSCLASSNAMEW, L"", CCS_NOPARENTALIGN | CCS_NORESIZE | SBARS_SIZEGRIP, 0, 0,
                           client.bottom - 19, client.right, 19, CreateFontIndirectW(&metrics.lfStatusFont));
    // A right edge of -1 stretches the single part to the end of the bar.
    int edge = -1;
    SendMessageW(statusBar, SB_SIMPLE, FALSE, 0);
    SendMessageW(statusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&edge));
    SendMessageW(statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
}

}  // namespace

// With --phases the program times its steps, prints them and ends once idle; with
// --resize it runs the resize cycle instead of waiting for the user.
int WINAPI WinMain(HINSTANCE thisInstance, HINSTANCE, LPSTR commandLine, int) {
    const bool phases = std::strstr(commandLine, "--phases") != nullptr;
    const bool resize = std::strstr(commandLine, "--resize") != nullptr;
    PhaseClock clock;
    // Marked before any set-up, so that the figure ends at the entry and later work counts under
    // "setup".
    if (phases) clock.MarkEntry("to_entry");
    instance = thisInstance;
    // The common control classes must be registered before Child can create windows of them; the
    // date classes cover the picker and the calendar.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);

    HICON icon = LoadIconW(instance, L"MAINICON");
    RegisterOwnClass(L"TamarinApplication", 0, DefWindowProcW, icon);
    HWND application = CreateWindowExW(0, L"TamarinApplication", L"Tamarin1",
                                       WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                       0, 0, nullptr, nullptr, instance, nullptr);
    RegisterOwnClass(L"TForm1", CS_DBLCLKS, FormProc);
    RegisterOwnClass(L"TPanel", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, PanelProc);
    RegisterOwnClass(L"TStringGrid", CS_DBLCLKS, GridProc);
    RegisterOwnClass(L"TTabSheet", 0, TabSheetProc);

    LOGFONTW logFont{};
    // A negative height measures the characters without internal leading: 12 pixels, which is 9
    // points at 96 dots per inch, the size the rich edit also gets.
    logFont.lfHeight = -12;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpyW(logFont.lfFaceName, L"ＭＳ Ｐゴシック");
    windowFont = CreateFontIndirectW(&logFont);
    if (phases) clock.Mark("setup");  // classes, the window font, the application window

    // Created without WS_VISIBLE, so the controls are built unseen and appear together. The window
    // takes ownership of the menu bar.
    form = CreateWindowExW(0, L"TForm1", L"Form1",
                           WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX,
                           212, 114, 618, 491, nullptr, CreateMenuBar(), instance, nullptr);
    SendMessageW(form, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont), FALSE);
    SendMessageW(form, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(form, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    CreateStandardControls();
    CreateFrame();
    CreateCommonControls();
    CreateStatusBar();
    if (phases) clock.Mark("windows");
    ShowWindow(form, SW_SHOWNORMAL);
    // Paints the form at once instead of through the queue, so this painting counts under "shown".
    UpdateWindow(form);
    if (phases) {
        clock.Mark("shown");
        // Paint messages come only when nothing else is waiting, so an empty queue means that the
        // remaining windows are painted as well. This branch returns first, so --phases wins if
        // --resize is given too.
        MSG pending;
        while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&pending);
        clock.Mark("idle");
        clock.End();
        return 0;
    }
    if (resize) {
        resize_cycle::Run(form);
        return 0;
    }

    MSG message;
    // GetMessageW returns 0 for the quit message and -1 on an error; the comparison ends the loop
    // in both cases.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(form);
    DestroyWindow(application);
    return 0;
}
