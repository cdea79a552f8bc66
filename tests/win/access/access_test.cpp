// The main window's accessible tree as a client reads it, in the program's own
// process: every element against a table, the places after scrolls and resizes
// (seeded runs; a failure prints the seed and the steps), hit tests, navigation,
// the speed button's default action against a real click, and the grid's events.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/buttons.h"
#include "classlib/win/application.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/forms_win.h"
#include "classlib/win/platform_win.h"
#include "forms/Unit1.h"
#include "winread/windows.h"

namespace {

// The stored grid geometry: 20x15 cells with one-pixel lines.
const int kColumnStep = 21, kRowStep = 16, kCellWidth = 20, kCellHeight = 15;
// Its stored size, in which all 5x5 cells fit.
const int kGridWidth = 121, kGridHeight = 89;

// Null for a control without a window of its own; the place of such a control is worked out
// through its parent's window.
HWND WindowOf(const TControl* control) {
    WindowPeer* peer = WindowPeer::Of(*control);
    return peer ? peer->Handle() : nullptr;
}

// In the program's own thread: its loop turns here; the short sleeps let the
// platform's events from the display (paints, focus) reach the thread between turns.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        Application->ProcessMessages();
        Sleep(1);
    }
}

// Packs a child number the way the IAccessible methods take it. CHILDID_SELF, which is 0, means
// the object itself, so real children start at 1. The variant owns nothing and needs no clearing.
VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// An IAccessible reference that releases itself.
class Acc {
public:
    Acc() = default;
    // Takes over the caller's reference without an AddRef: the pointers that
    // AccessibleObjectFromWindow and QueryInterface hand out are already counted.
    explicit Acc(IAccessible* object) : object_(object) {}
    Acc(const Acc& other) : object_(other.object_) {
        if (object_) object_->AddRef();
    }
    // The parameter is a copy that already holds its own reference. After the swap it carries the
    // old object and releases it on return, which also makes self-assignment work.
    Acc& operator=(Acc other) {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Acc() {
        if (object_) object_->Release();
    }
    IAccessible* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    IAccessible* get() const { return object_; }

    // A failed call gives an empty reference, so callers test the result before using it; the
    // reading methods below call through object_ without a check.
    static Acc OfWindow(HWND window) {
        IAccessible* object = nullptr;
        const HRESULT result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                          __uuidof(IAccessible), reinterpret_cast<void**>(&object));
        return SUCCEEDED(result) ? Acc(object) : Acc();
    }
    // Consumes the reference passed in: the pointer is queried and then released, so the caller
    // must neither release it nor use it again. Null gives an empty reference.
    static Acc FromDispatch(IDispatch* dispatch) {
        IAccessible* object = nullptr;
        if (dispatch) dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object));
        if (dispatch) dispatch->Release();
        return Acc(object);
    }

    // The call's result is not looked at: a string left null reads as an empty name, so "no name"
    // and "empty name" are the same to the tests. SysFreeString accepts null.
    std::wstring Name(long id = CHILDID_SELF) const {
        BSTR text = nullptr;
        object_->get_accName(Child(id), &text);
        std::wstring name = text ? text : L"";
        SysFreeString(text);
        return name;
    }
    // A role may also come back as a string; anything but a number reads as -1, which matches no
    // role in the tables.
    long Role(long id = CHILDID_SELF) const {
        VARIANT role;
        VariantInit(&role);
        object_->get_accRole(Child(id), &role);
        return role.vt == VT_I4 ? role.lVal : -1;
    }
    long State(long id = CHILDID_SELF) const {
        VARIANT state;
        VariantInit(&state);
        object_->get_accState(Child(id), &state);
        return state.vt == VT_I4 ? state.lVal : -1;
    }
    // accLocation reports a corner and a size in screen coordinates, while the tests compare
    // edges: left 10 and width 20 become left 10 and right 30. A failed call gives -1 on all four
    // sides.
    RECT Location(long id = CHILDID_SELF) const {
        long left = 0, top = 0, width = 0, height = 0;
        if (FAILED(object_->accLocation(&left, &top, &width, &height, Child(id)))) return RECT{-1, -1, -1, -1};
        return RECT{left, top, left + width, top + height};
    }
    long ChildCount() const {
        // If the call sets nothing the count stays -1, and the loops from 1 up to the count do not
        // run.
        long count = -1;
        object_->get_accChildCount(&count);
        return count;
    }
    // A child with an object of its own, or an empty reference for a simple element.
    Acc ChildObject(long id) const {
        IDispatch* dispatch = nullptr;
        // For a simple element the pointer stays null, which FromDispatch turns into an empty
        // reference.
        object_->get_accChild(Child(id), &dispatch);
        return FromDispatch(dispatch);
    }

private:
    // One counted reference owned by this object, or null when it is empty.
    IAccessible* object_ = nullptr;
};

// Gives objects something to be compared by: two IAccessible pointers may differ and still stand
// for the same window. Null when no window is found.
HWND WindowOfObject(const Acc& object) {
    HWND window = nullptr;
    WindowFromAccessibleObject(object.get(), &window);
    return window;
}

// The simple elements of an object (the children without an object of their own).
std::vector<long> SimpleChildren(const Acc& object) {
    std::vector<long> simple;
    // Numbers start at 1 because 0 is the object itself. The order of the children is kept, and
    // the tables and WrongPlaces rely on it.
    for (long id = 1; id <= object.ChildCount(); ++id)
        if (!object.ChildObject(id)) simple.push_back(id);
    return simple;
}

std::string Utf8(const std::wstring& text) {
    // The length -1 makes the count include the terminating null, so the buffer is never empty on
    // success and pop_back removes just that null: L"ab" takes three bytes and comes back as two.
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.pop_back();
    return out;
}

// The tests compare rectangles as this text, since RECT has no comparison operator and a mismatch
// then prints both places, for example (1,22)-(21,37).
std::string Show(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return out.str();
}

RECT OnScreen(HWND window, RECT rect) {
    // The rectangle is passed as two points, its top left and bottom right corners, hence the
    // count of 2.
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Where a windowless control is: its stored place less the form's scroll position
// when the form holds it, on the screen.
RECT ExpectedPlace(const TControl& control) {
    RECT rect{control.Left(), control.Top(), control.Left() + control.Width(), control.Top() + control.Height()};
    // Only a control held directly by the form needs the shift: with Left 100 and a scroll
    // position of 30 it is at 70 in the client area. For a control in a panel, the panel's window
    // has itself moved with the form, so mapping through that window already includes the scroll.
    if (control.Parent() == Form1)
        OffsetRect(&rect, -Form1->HorzScrollBar()->Position(), -Form1->VertScrollBar()->Position());
    return OnScreen(WindowOf(control.Parent()), rect);
}

// Where a cell is drawn, on the screen, with the grid scrolled so that leftCol and
// topRow are the first scrollable column and row in view (1, 1: not scrolled). The one
// fixed column and row stay where they are.
RECT ExpectedCell(int col, int row, int leftCol = 1, int topRow = 1) {
    const RECT client = winread::ClientRectOnScreen(WindowOf(Form1->StringGrid1));
    // Turns a cell into its slot on the screen, slot 0 being the fixed one. With leftCol 3, column
    // 4 is in slot 2, 42 pixels from the client's left edge; column 1 is in slot -1, 21 pixels to
    // the left of it. Scrolled-out cells therefore still have an expected place.
    const int shownCol = col == 0 ? 0 : col - leftCol + 1, shownRow = row == 0 ? 0 : row - topRow + 1;
    const int left = client.left + shownCol * kColumnStep, top = client.top + shownRow * kRowStep;
    return RECT{left, top, left + kCellWidth, top + kCellHeight};
}

// Shares one form between the tests and puts sizes and scroll positions back before each of them.
// The current cell, the focus and the speed button's state are not part of Reset, so they carry
// over to the next test unless a test restores them itself.
class Access : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The derived SpeedButtonAction suite runs this setup too, so the global form pointer
        // serves as the mark that it has been done.
        if (Form1) return;  // one form for every suite of this program
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // The platform goes in before the form is created, and COM is initialized on this thread
        // before an accessible object is asked for.
        InstallWindowsPlatform();
        Application->CreateForm(Form1);
        ShowMainForm(*Form1);
        Settle();
    }

    void SetUp() override { Reset(); }

    // Also called between seeded runs, since SetUp runs only once per test.
    static void Reset() {
        Form1->StringGrid1->SetWidth(kGridWidth);
        Form1->StringGrid1->SetHeight(kGridHeight);
        // SB_TOP has the same value as SB_LEFT, so the one code sends either bar to its start;
        // SB_LINEDOWN and SB_BOTTOM are used for both directions in the same way.
        SendMessageW(WindowOf(Form1->StringGrid1), WM_HSCROLL, SB_TOP, 0);
        SendMessageW(WindowOf(Form1->StringGrid1), WM_VSCROLL, SB_TOP, 0);
        // SWP_NOMOVE makes the two zeros irrelevant; only the size changes.
        SetWindowPos(WindowOf(Form1), nullptr, 0, 0, 618, 491, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(WindowOf(Form1), WM_HSCROLL, SB_TOP, 0);
        SendMessageW(WindowOf(Form1), WM_VSCROLL, SB_TOP, 0);
        Settle();
    }
};

// ---- the tree against a table

struct ElementCase {
    // Looked up with FindComponent, except "Form1", which stands for the form itself.
    const char* window;        // the control whose window holds the object
    long role;
    const char* name;          // UTF-8
    std::vector<std::pair<long, std::string>> simple;  // its simple elements, top first: role, name
};

TEST_F(Access, EveryElementByNameAndRole) {
    const ElementCase table[] = {
        {"Form1", ROLE_SYSTEM_CLIENT, "Form1", {{ROLE_SYSTEM_GRAPHIC, ""}, {ROLE_SYSTEM_PUSHBUTTON, "SpeedButton"}}},
        {"Panel1", ROLE_SYSTEM_PANE, "", {{ROLE_SYSTEM_STATICTEXT, "テスト"}}},
        {"GroupBox1", ROLE_SYSTEM_GROUPING, "GroupBox1", {}},
        {"TabSheet1", ROLE_SYSTEM_PROPERTYPAGE, "TabSheet1", {}},
        {"TabSheet2", ROLE_SYSTEM_PROPERTYPAGE, "TabSheet2", {}},
    };
    // Walked from the form's object down: each of these is reached through its parents.
    std::vector<Acc> reached{Acc::OfWindow(WindowOf(Form1))};
    ASSERT_TRUE(reached[0]) << "the form answers no accessible object";
    // Breadth first over a list that grows while it is walked, which is why it goes by index:
    // push_back may move the elements and would invalidate iterators. Only children with an object
    // of their own are added.
    for (size_t i = 0; i < reached.size(); ++i)
        for (long id = 1; id <= reached[i].ChildCount(); ++id)
            if (Acc child = reached[i].ChildObject(id)) reached.push_back(child);
    for (const ElementCase& c : table) {
        SCOPED_TRACE(c.window);
        auto* control = std::string(c.window) == "Form1" ? Form1 : dynamic_cast<TControl*>(Form1->FindComponent(c.window));
        ASSERT_NE(nullptr, control);
        HWND window = WindowOf(control);
        Acc object;
        // Matched by window, not by pointer. The search covers only what the walk reached, so an
        // object that answers when asked directly but is missing from its parent's children still
        // fails.
        for (const Acc& candidate : reached)
            if (WindowOfObject(candidate) == window) object = candidate;
        ASSERT_TRUE(object) << c.window << " is not reached from the form's object";
        EXPECT_EQ(c.role, object.Role());
        EXPECT_EQ(c.name, Utf8(object.Name()));
        const std::vector<long> simple = SimpleChildren(object);
        // Stops the test on a different count, because the loop below indexes both lists together.
        ASSERT_EQ(c.simple.size(), simple.size());
        for (size_t k = 0; k < simple.size(); ++k) {
            EXPECT_EQ(c.simple[k].first, object.Role(simple[k]));
            EXPECT_EQ(c.simple[k].second, Utf8(object.Name(simple[k])));
        }
    }
    // The form's child windows come first, as many as it has.
    int windows = 0;
    for (HWND w = GetWindow(WindowOf(Form1), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++windows;
    // The 2 are the form's simple elements from the table, the graphic and the push button, which
    // have no window to be counted.
    EXPECT_EQ(windows + 2, reached[0].ChildCount());
}

// ---- the grid

TEST_F(Access, GridCellsAreATableAtTheirPlacesAfterAFormScroll) {
    // A smaller window and a scroll of the form move the grid's window; each cell moves with it.
    SetWindowPos(WindowOf(Form1), nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(WindowOf(Form1), WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageW(WindowOf(Form1), WM_HSCROLL, SB_LINEDOWN, 0);
    Settle();
    // Without these two checks the test could pass on a form that never moved and show nothing
    // about scrolling.
    ASSERT_GT(Form1->VertScrollBar()->Position(), 0) << "the form did not scroll";
    ASSERT_GT(Form1->HorzScrollBar()->Position(), 0) << "the form did not scroll";
    const Acc grid = Acc::OfWindow(WindowOf(Form1->StringGrid1));
    ASSERT_TRUE(grid);
    EXPECT_EQ(ROLE_SYSTEM_TABLE, grid.Role());
    // Five by five, with the fixed column and row counted as cells.
    ASSERT_EQ(25, grid.ChildCount());
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            // Cells are numbered row by row from 1, so column 2 of row 3 is 3 * 5 + 2 + 1 = 18.
            const long id = row * 5 + col + 1;
            SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
            // The row is asked first, so the corner cell, which is in both the fixed row and the
            // fixed column, counts as a column header.
            EXPECT_EQ(row == 0 ? ROLE_SYSTEM_COLUMNHEADER : col == 0 ? ROLE_SYSTEM_ROWHEADER : ROLE_SYSTEM_CELL,
                      grid.Role(id));
            EXPECT_EQ(L"", grid.Name(id));
            // The default arguments are right here because the grid itself is not scrolled; the
            // form's scroll comes in through the client rectangle of the grid's window.
            EXPECT_EQ(Show(ExpectedCell(col, row)), Show(grid.Location(id)));
            const long state = grid.State(id);
            // The current cell is expected at 1,1, the first one outside the fixed column and row.
            const bool current = col == 1 && row == 1;
            EXPECT_EQ(current, (state & STATE_SYSTEM_SELECTED) != 0);
            EXPECT_EQ(0, state & STATE_SYSTEM_FOCUSED) << "the grid does not have the focus";
        }
    }
}

// The grid scrolled in itself: the scrolled cells move, the fixed column and row stay
// where they are drawn, and what is scrolled out is hidden.
struct GridScrollCase {
    const char* name;
    std::vector<std::pair<UINT, WORD>> scrolls;  // WM_HSCROLL or WM_VSCROLL, code
    int leftCol, topRow;                         // the first scrollable cells in view after them
};

TEST_F(Access, GridCellsAtTheirPlacesAfterTheGridScrolls) {
    // Room for the fixed cells and one scrollable column and row beside the bars:
    // each axis scrolls as far as its last cell.
    Form1->StringGrid1->SetWidth(80);
    Form1->StringGrid1->SetHeight(60);
    Settle();
    HWND gridWindow = WindowOf(Form1->StringGrid1);
    const LONG_PTR style = GetWindowLongPtrW(gridWindow, GWL_STYLE);
    // Scrolling would have no effect if everything still fitted, so the bars must be there before
    // the cases mean anything.
    ASSERT_TRUE((style & WS_HSCROLL) && (style & WS_VSCROLL)) << "the smaller grid shows no scroll bars";
    // The last two numbers are the first scrollable column and row after the messages. Counting
    // starts at 1, so two lines down make row 3 the first; the end is 4, and one line back from it
    // is 3.
    const GridScrollCase cases[] = {
        {"down two rows", {{WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_LINEDOWN}}, 1, 3},
        {"right two columns", {{WM_HSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_LINEDOWN}}, 3, 1},
        {"to the last cell both ways", {{WM_HSCROLL, SB_BOTTOM}, {WM_VSCROLL, SB_BOTTOM}}, 4, 4},
        {"to the end and one back, both ways",
         {{WM_HSCROLL, SB_BOTTOM}, {WM_VSCROLL, SB_BOTTOM}, {WM_HSCROLL, SB_LINEUP}, {WM_VSCROLL, SB_LINEUP}}, 3, 3},
    };
    for (const GridScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The scroll position outlasts a case, so each case starts again from the first cell.
        SendMessageW(gridWindow, WM_HSCROLL, SB_TOP, 0);
        SendMessageW(gridWindow, WM_VSCROLL, SB_TOP, 0);
        for (const auto& [message, code] : c.scrolls) SendMessageW(gridWindow, message, MAKEWPARAM(code, 0), 0);
        Settle();
        const Acc grid = Acc::OfWindow(gridWindow);
        ASSERT_TRUE(grid);
        const RECT client = winread::ClientRectOnScreen(gridWindow);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 5; ++col) {
                SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
                const RECT expected = ExpectedCell(col, row, c.leftCol, c.topRow);
                EXPECT_EQ(Show(expected), Show(grid.Location(row * 5 + col + 1)));
                RECT visible{};
                // The rectangle alone is not enough to tell. With leftCol 3, column 2 falls in
                // slot 0, on top of the fixed column, and would intersect the client area although
                // it is scrolled out.
                const bool scrolledOut = (col != 0 && col < c.leftCol) || (row != 0 && row < c.topRow);
                // A cell that is only partly inside the client area still counts as in view.
                const bool inView = !scrolledOut && IntersectRect(&visible, &expected, &client);
                // The two flags go together: a cell out of view must have both, a cell in view
                // neither.
                EXPECT_EQ(inView ? 0 : STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN,
                          grid.State(row * 5 + col + 1) & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
            }
        }
    }
}

// The current cell is focused while the grid has the focus; moving it raises the
// focus and selection events with the cell's number.
std::vector<std::pair<DWORD, LONG>> gridEvents;
// The hook's callback has no parameter for user data, so it records into a variable of the
// namespace. Events of other windows, and of other parts of the grid's window such as its scroll
// bars, are dropped, because the test compares the whole list.
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (window == WindowOf(Form1->StringGrid1) && object == OBJID_CLIENT) gridEvents.emplace_back(event, child);
}

TEST_F(Access, MovingTheCurrentCellRaisesFocusAndSelection) {
    HWND gridWindow = WindowOf(Form1->StringGrid1);
    // The focus is set before the hook is installed, so the events this raises are not among the
    // recorded ones.
    SetFocus(gridWindow);
    Settle();
    const Acc grid = Acc::OfWindow(gridWindow);
    ASSERT_TRUE(grid);
    // Column 1 of row 1, which is number 7; the cell to its right is 8.
    const long first = 1 * 5 + 1 + 1;
    EXPECT_EQ(STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED,
              grid.State(first) & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED));
    // The two events have neighbouring numbers, so the range covers just them. Out of context
    // means that they are queued to this thread and arrive while it pumps messages: the Settle
    // after the key has to come before the unhooking.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, RecordEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(nullptr, hook);
    gridEvents.clear();
    SendMessageW(gridWindow, WM_KEYDOWN, VK_RIGHT, 0);
    Settle();
    UnhookWinEvent(hook);
    const long moved = 1 * 5 + 2 + 1;
    // Exactly one of each, the focus first; a repeated event or the other order fails.
    const std::vector<std::pair<DWORD, LONG>> expected{{EVENT_OBJECT_FOCUS, moved}, {EVENT_OBJECT_SELECTION, moved}};
    EXPECT_EQ(expected, gridEvents);
    // The same object as before the key is asked, so it must answer with the grid's present state
    // and not with the state at the time it was obtained.
    EXPECT_EQ(0, grid.State(first) & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED));
    EXPECT_EQ(STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED,
              grid.State(moved) & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED));
    VARIANT focus;
    VariantInit(&focus);
    ASSERT_EQ(S_OK, grid->get_accFocus(&focus));
    EXPECT_EQ(VT_I4, focus.vt);
    EXPECT_EQ(moved, focus.lVal);
    SendMessageW(gridWindow, WM_KEYDOWN, VK_LEFT, 0);  // back where it was for the other tests
    Settle();
}

// The selection: the grid's selected cells, one as its number and several as an
// enumeration of numbers; an object without selectable children says it has none.
std::vector<long> SelectionOf(const Acc& object, HRESULT* result) {
    VARIANT selection;
    VariantInit(&selection);
    *result = object->get_accSelection(&selection);
    // A selection that is neither a number nor an enumeration leaves this empty, which is what the
    // form's answer is compared with.
    std::vector<long> ids;
    if (selection.vt == VT_I4) ids.push_back(selection.lVal);
    if (selection.vt == VT_UNKNOWN) {
        IEnumVARIANT* items = nullptr;
        selection.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items));
        // The enumerator from the query holds its own reference, so the one that came in the
        // variant can be given up here.
        selection.punkVal->Release();
        // Child number -1 matches no cell, so a missing enumerator fails the comparison instead of
        // looking like an empty selection.
        if (!items) return {-1};
        VARIANT item;
        VariantInit(&item);
        ULONG fetched = 0;
        while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) ids.push_back(item.vt == VT_I4 ? item.lVal : -1);
        items->Release();
    }
    return ids;
}

// WM_KEYDOWN does not carry the state of Shift, so it is set in this thread's keyboard table,
// where the high bit 0x80 means held down. SendMessage returns only after the window has handled
// the key, so the old value can go back right after it.
void PressWithShift(HWND window, UINT key) {
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE shift = keys[VK_SHIFT];
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(window, WM_KEYDOWN, key, 0);
    keys[VK_SHIFT] = shift;
    SetKeyboardState(keys);
}

TEST_F(Access, SelectionNamesTheSelectedCells) {
    HWND gridWindow = WindowOf(Form1->StringGrid1);
    const Acc grid = Acc::OfWindow(gridWindow);
    ASSERT_TRUE(grid);
    auto id = [](int col, int row) { return static_cast<long>(row * 5 + col + 1); };
    HRESULT result = E_FAIL;
    EXPECT_EQ(std::vector<long>{id(1, 1)}, SelectionOf(grid, &result)) << "the current cell alone";
    EXPECT_EQ(S_OK, result);

    PressWithShift(gridWindow, VK_RIGHT);
    PressWithShift(gridWindow, VK_DOWN);
    Settle();
    // Numbers 7, 8, 12 and 13: the range reaches from 1,1 to 2,2 and is listed by rows.
    EXPECT_EQ((std::vector<long>{id(1, 1), id(2, 1), id(1, 2), id(2, 2)}), SelectionOf(grid, &result))
        << "a range of two by two, row by row";
    EXPECT_EQ(S_OK, result);
    // These go without Shift, so that the range falls back to a single cell. The second Up must
    // not lead into the fixed row, since 1,1 is expected at the end.
    SendMessageW(gridWindow, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(gridWindow, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(gridWindow, WM_KEYDOWN, VK_UP, 0);
    Settle();
    EXPECT_EQ(std::vector<long>{id(1, 1)}, SelectionOf(grid, &result)) << "back to the first cell";

    const Acc form = Acc::OfWindow(WindowOf(Form1));
    EXPECT_EQ(std::vector<long>{}, SelectionOf(form, &result));
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, result) << "the form's children are not selectable";
}

// The focus, asked of each object between the form and the focused window: the
// child that is or holds that window, as its own object.
struct FocusCase {
    const char* focused;                    // the control given the focus
    // A flat list read two by two: Form1, Panel1, Panel1, Button1 means that the form must name
    // Panel1 and that Panel1 must name Button1.
    std::vector<const char*> objectToChild;  // each object asked, and the child it must name
};

TEST_F(Access, FocusNamesTheChildWindowThatHoldsIt) {
    const FocusCase cases[] = {
        {"Memo1", {"Form1", "Memo1"}},
        {"Button1", {"Form1", "Panel1", "Panel1", "Button1"}},
        {"RadioButton1", {"Form1", "GroupBox1", "GroupBox1", "RadioButton1"}},
        {"ComboBox1", {"Form1", "ComboBox1"}},
    };
    auto windowNamed = [](const char* name) {
        return WindowOf(std::string(name) == "Form1" ? Form1 : dynamic_cast<TControl*>(Form1->FindComponent(name)));
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.focused);
        HWND focused = windowNamed(c.focused);
        ASSERT_NE(nullptr, focused);
        SetFocus(focused);
        Settle();
        // A combo box can pass the focus on to an edit window inside it, so a focused child is
        // accepted as well.
        ASSERT_TRUE(GetFocus() == focused || IsChild(focused, GetFocus())) << "the focus did not go there";
        for (size_t i = 0; i + 1 < c.objectToChild.size(); i += 2) {
            SCOPED_TRACE(std::string("asked of ") + c.objectToChild[i]);
            const Acc object = Acc::OfWindow(windowNamed(c.objectToChild[i]));
            ASSERT_TRUE(object);
            VARIANT focus;
            VariantInit(&focus);
            ASSERT_EQ(S_OK, object->get_accFocus(&focus));
            // The children here have windows and must come as objects; a plain child number would
            // be wrong.
            ASSERT_EQ(VT_DISPATCH, focus.vt);
            // Takes over the reference from the variant, which is why the variant is not cleared
            // afterwards.
            const Acc child = Acc::FromDispatch(focus.pdispVal);
            EXPECT_EQ(windowNamed(c.objectToChild[i + 1]), WindowOfObject(child));
        }
    }
    // An object none of whose windows has the focus says so.
    const Acc groupBox = Acc::OfWindow(WindowOf(Form1->GroupBox1));
    // Memo1 is a direct child of the form, as its case above has it, so the focus is then outside
    // the group box.
    SetFocus(WindowOf(Form1->Memo1));
    Settle();
    VARIANT focus;
    VariantInit(&focus);
    EXPECT_EQ(S_FALSE, groupBox->get_accFocus(&focus));
    EXPECT_EQ(VT_EMPTY, focus.vt);
}

// ---- the speed button's default action against a real click

struct ClickCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int groupIndex;
    bool allowAllUp;
    bool downBefore;
    bool downAfter;
};

// Each case is a test of its own and so starts from Reset, with the form unscrolled.
class SpeedButtonAction : public Access, public testing::WithParamInterface<ClickCase> {};

// Takes the button out of its group and raises it first, so that the state left by an earlier case
// does not count. Down comes last, to be set under the group and the all-up rule of this case.
void Prepare(const ClickCase& c) {
    TSpeedButton* button = Form1->SpeedButton1;
    button->SetGroupIndex(0);
    button->SetDown(false);
    button->SetGroupIndex(c.groupIndex);
    button->SetAllowAllUp(c.allowAllUp);
    button->SetDown(c.downBefore);
}

// The first push button among the form's simple elements, or 0 if there is none; 0 is no child's
// number, so the test can check for it.
long SpeedButtonId(const Acc& form) {
    for (long id : SimpleChildren(form))
        if (form.Role(id) == ROLE_SYSTEM_PUSHBUTTON) return id;
    return 0;
}

TEST_P(SpeedButtonAction, DoesWhatAClickDoes) {
    const ClickCase& c = GetParam();
    HWND form = WindowOf(Form1);
    const Acc object = Acc::OfWindow(form);
    ASSERT_TRUE(object);
    const long id = SpeedButtonId(object);
    ASSERT_NE(0, id);

    // A real click on the form where the button is drawn.
    Prepare(c);
    RECT place{Form1->SpeedButton1->Left(), Form1->SpeedButton1->Top(), 0, 0};
    // The message takes client coordinates. The stored place can be used as it is only because
    // Reset has left the form unscrolled; 5 pixels in from the corner is meant to hit the button
    // and not its edge.
    const LPARAM at = MAKELPARAM(place.left + 5, place.top + 5);
    SendMessageW(form, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(form, WM_LBUTTONUP, 0, at);
    Settle();
    // Kept now, because the second Prepare puts the button back to its starting state for the
    // default action.
    const bool clickedDown = Form1->SpeedButton1->Down();

    Prepare(c);
    BSTR action = nullptr;
    ASSERT_EQ(S_OK, object->get_accDefaultAction(Child(id), &action));
    EXPECT_EQ(std::wstring(L"Press"), action);
    SysFreeString(action);
    ASSERT_EQ(S_OK, object->accDoDefaultAction(Child(id)));
    Settle();
    // Click and default action are each held against the table, not against each other, so both
    // going wrong in the same way would still be noticed.
    EXPECT_EQ(c.downAfter, clickedDown) << "the click";
    EXPECT_EQ(c.downAfter, Form1->SpeedButton1->Down()) << "the default action";
    EXPECT_EQ(c.downAfter, (object.State(id) & STATE_SYSTEM_PRESSED) != 0) << "the pressed state";
    // Leaves the button ungrouped and up for the tests that follow.
    Prepare(ClickCase{"", 0, false, false, false});
}

// Group index 0 stands for no group, and such a button does not stay down. In a group, a click on
// a button that is down raises it only when all may be up: that is the difference between the last
// two rows.
const ClickCase kClicks[] = {
    {"Ungrouped", 0, false, false, false},
    {"GroupedGoesDown", 1, false, false, true},
    {"GroupedStaysDown", 1, false, true, true},
    {"GroupedAllowAllUpComesUp", 1, true, true, false},
};
// The case's name replaces the running number in the test's name.
INSTANTIATE_TEST_SUITE_P(Table, SpeedButtonAction, testing::ValuesIn(kClicks),
                         [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// ---- hit tests and navigation

// The deepest element at a point: each object's hit test, followed down.
std::string HitChain(POINT at) {
    Acc object = Acc::OfWindow(WindowOf(Form1));
    std::string chain;
    // The depth limit ends the walk even if an object keeps answering with another one.
    for (int depth = 0; object && depth < 5; ++depth) {
        VARIANT hit;
        VariantInit(&hit);
        if (object->accHitTest(at.x, at.y, &hit) != S_OK) return chain + " (nothing)";
        if (hit.vt == VT_DISPATCH) {
            // The assignment releases the parent's object and goes on with the child, whose own
            // hit test is asked next with the same screen point.
            object = Acc::FromDispatch(hit.pdispVal);
            chain += "window " + Utf8(object.Name()) + " > ";
            continue;
        }
        // A number other than the object's own is a simple element, which has nothing below it, so
        // the chain ends here with its role and name.
        if (hit.vt == VT_I4 && hit.lVal != CHILDID_SELF) return chain + "element " + std::to_string(object.Role(hit.lVal)) + " " + Utf8(object.Name(hit.lVal));
        return chain + "itself";
    }
    return chain;
}

TEST_F(Access, HitTestFindsTheDeepestElementAfterAScroll) {
    SetWindowPos(WindowOf(Form1), nullptr, 0, 0, 400, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(WindowOf(Form1), WM_VSCROLL, SB_LINEDOWN, 0);
    Settle();
    ASSERT_GT(Form1->VertScrollBar()->Position(), 0);
    auto middle = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    // The two spaces after "window" enclose the panel's empty name; the grid's name is empty in
    // the same way further down.
    EXPECT_EQ("window  > element " + std::to_string(ROLE_SYSTEM_STATICTEXT) + " テスト",
              HitChain(middle(ExpectedPlace(*Form1->Label1))));
    // The speed button has no window, so the form itself names it and no "window" step comes
    // first.
    EXPECT_EQ("element " + std::to_string(ROLE_SYSTEM_PUSHBUTTON) + " SpeedButton",
              HitChain(middle(ExpectedPlace(*Form1->SpeedButton1))));
    // Only the form was scrolled, so the cell's place needs no scroll arguments.
    const RECT cell = ExpectedCell(2, 3);
    EXPECT_EQ("window  > element " + std::to_string(ROLE_SYSTEM_CELL) + " ", HitChain(middle(cell)));
}

TEST_F(Access, NavigationWalksThePanelInTabOrder) {
    const Acc panel = Acc::OfWindow(WindowOf(Form1->Panel1));
    ASSERT_TRUE(panel);
    std::vector<std::string> walked;
    VARIANT at;
    VariantInit(&at);
    HRESULT result = panel->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &at);
    // The limit of 10 keeps a navigation that runs in a circle from hanging the test.
    for (int guard = 0; result == S_OK && guard < 10; ++guard) {
        long id = 0;
        if (at.vt == VT_DISPATCH) {
            const Acc child = Acc::FromDispatch(at.pdispVal);
            // The next step has to start from a child number, but a child with a window comes back
            // as an object. Its number is found by comparing windows with each of the panel's
            // children.
            for (long i = 1; i <= panel.ChildCount(); ++i)
                if (Acc candidate = panel.ChildObject(i); candidate && WindowOfObject(candidate) == WindowOfObject(child)) id = i;
            walked.push_back(Utf8(child.Name()));
        } else {
            id = at.lVal;
            walked.push_back(Utf8(panel.Name(id)));
        }
        // Init and not clear: FromDispatch has already released the object in the variant, and
        // clearing would release it a second time.
        VariantInit(&at);
        result = panel->accNavigate(NAVDIR_NEXT, Child(id), &at);
    }
    EXPECT_EQ((std::vector<std::string>{"Button1", "CheckBox1", "テスト"}), walked);
    VariantInit(&at);
    ASSERT_EQ(S_OK, panel->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &at));
    EXPECT_EQ(VT_I4, at.vt) << "the label, last in tab order, has no object of its own";
}

// ---- places through seeded runs of scrolls and resizes

struct Step {
    enum Kind { Resize, Scroll } kind;
    // Width and height for a resize; for a scroll, the bar (SB_HORZ or SB_VERT) and the scroll
    // code.
    int a, b;
    std::string Describe() const {
        std::ostringstream out;
        if (kind == Resize) out << "resize to " << a << "x" << b;
        else out << (a == SB_HORZ ? "horizontal" : "vertical") << " scroll code " << b;
        return out.str();
    }
};

// Settles before it returns, so the places can be read right after a step.
void Apply(const Step& step) {
    HWND form = WindowOf(Form1);
    if (step.kind == Step::Resize) {
        SetWindowPos(form, nullptr, 0, 0, step.a, step.b, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SendMessageW(form, step.a == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(step.b, 0), 0);
    }
    Settle();
}

// Every place an accessibility client reads against the screen rectangle it stands for.
std::string WrongPlaces() {
    // An empty result means that everything matched. Wrong places are collected and reported
    // together, while a missing object or an unexpected number of elements ends the check at once,
    // since the indexing below depends on them.
    std::ostringstream wrong;
    const Acc form = Acc::OfWindow(WindowOf(Form1));
    const Acc panel = Acc::OfWindow(WindowOf(Form1->Panel1));
    const Acc grid = Acc::OfWindow(WindowOf(Form1->StringGrid1));
    if (!form || !panel || !grid) return "an object is missing\n";
    auto check = [&](const char* what, const RECT& got, const RECT& expected) {
        if (!EqualRect(&got, &expected)) wrong << what << " at " << Show(got) << ", on the screen " << Show(expected) << "\n";
    };
    const std::vector<long> formSimple = SimpleChildren(form);
    if (formSimple.size() != 2) return "the form has " + std::to_string(formSimple.size()) + " simple elements\n";
    // The image comes before the button, the same order as in the table of elements.
    check("Image1", form.Location(formSimple[0]), ExpectedPlace(*Form1->Image1));
    check("SpeedButton1", form.Location(formSimple[1]), ExpectedPlace(*Form1->SpeedButton1));
    const std::vector<long> panelSimple = SimpleChildren(panel);
    if (panelSimple.size() != 1) return "the panel has " + std::to_string(panelSimple.size()) + " simple elements\n";
    check("Label1", panel.Location(panelSimple[0]), ExpectedPlace(*Form1->Label1));
    // Without a child number the object gives its own place, which must be its window's client
    // area and not the outer frame.
    check("Form1", form.Location(), winread::ClientRectOnScreen(WindowOf(Form1)));
    check("Panel1", panel.Location(), winread::ClientRectOnScreen(WindowOf(Form1->Panel1)));
    check("StringGrid1", grid.Location(), winread::ClientRectOnScreen(WindowOf(Form1->StringGrid1)));
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            check(("cell " + std::to_string(col) + "," + std::to_string(row)).c_str(), grid.Location(row * 5 + col + 1),
                  ExpectedCell(col, row));
    return wrong.str();
}

// The seeds to run: TAMARIN_ACCESS_SEED alone when it is set, else the fixed ones
// that every run takes, so that a failure on one machine is one on another.
std::vector<unsigned> Seeds() {
    const char* text = std::getenv("TAMARIN_ACCESS_SEED");
    if (!text) return {1, 2, 3};
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise spoil a valid seed.
    errno = 0;
    const unsigned long seed = std::strtoul(text, &end, 10);
    // Rejects text without digits, text with something after them, and numbers that do not fit in
    // 32 bits. The minus sign needs its own check because strtoul accepts it and wraps the value
    // round.
    if (end == text || *end != '\0' || errno == ERANGE || seed > 0xFFFFFFFFul || text[0] == '-') {
        ADD_FAILURE() << "TAMARIN_ACCESS_SEED=\"" << text << "\" is not a seed from 0 to 4294967295";
        // With no seeds nothing is run, but the failure just added still fails the test.
        return {};
    }
    return {static_cast<unsigned>(seed)};
}

// One seeded run from the stored size, unscrolled; a failure names the seed and the steps.
void RunPlaces(unsigned seed) {
    // The standard fixes the sequence of mt19937. The numbers are cut down with % because the
    // results of the standard distributions may differ between libraries, and braces evaluate
    // their parts from left to right, so a seed gives the same steps everywhere.
    std::mt19937 random(seed);
    const int codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM};
    std::vector<Step> done;
    int scrolledSteps = 0;
    for (int i = 0; i < 40; ++i) {
        // About one step in three is a resize, to a width of 200 to 699 and a height of 150 to
        // 549; the others scroll one of the bars with one of the six codes.
        const Step step = random() % 3 == 0
                              ? Step{Step::Resize, 200 + static_cast<int>(random() % 500), 150 + static_cast<int>(random() % 400)}
                              : Step{Step::Scroll, random() % 2 ? SB_HORZ : SB_VERT, codes[random() % 6]};
        Apply(step);
        done.push_back(step);
        // Adds 1 when the form is scrolled on either axis after this step.
        scrolledSteps += Form1->HorzScrollBar()->Position() > 0 || Form1->VertScrollBar()->Position() > 0;
        const std::string wrong = WrongPlaces();
        if (!wrong.empty()) {
            std::ostringstream steps;
            for (size_t k = 0; k < done.size(); ++k) steps << "  " << k + 1 << ". " << done[k].Describe() << "\n";
            ADD_FAILURE() << "seed " << seed << " (TAMARIN_ACCESS_SEED), after the steps\n" << steps.str() << "wrong:\n"
                          << wrong;
            // Stops at the first wrong step, so the last step listed is the one that brought the
            // error out.
            return;
        }
    }
    // A run that never scrolled would have compared only unscrolled places, so it counts as a
    // failure.
    EXPECT_GT(scrolledSteps, 0) << "seed " << seed << ": no step left the form scrolled";
}

TEST_F(Access, PlacesFollowEveryScrollAndResize) {
    for (unsigned seed : Seeds()) {
        Reset();
        RunPlaces(seed);
        // The remaining seeds are left out after a failure, so the report holds one list of steps.
        if (HasFailure()) return;
    }
}

}  // namespace
