#include "inspect/inspection.h"

#include <oleacc.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "inspect/inprocess.h"
#include "inspect/read_controls.h"
#include "winread/windows.h"

namespace inspect {

namespace {

// InspectWindow takes a section without a parent for the main window, so sections that describe no
// window have to be sorted out by name first.
bool IsStepOfItsOwn(const ExpectedControl& control) {
    return control.name == "Behaviour" || control.name == "Program" || control.name == "Accessibility" ||
           control.name == "Layout";
}

// How far the window lies from where the control is expected, for telling apart
// windows of one class and kind: 0 when text and place both match.
long Distance(HWND window, const ExpectedControl& control) {
    long distance = 0;
    if (const std::string* text = control.Fact("text"))
        if (winread::Then(winread::TextOf(window), Utf8).value != *text) distance += 1000000;
    if (const std::string* place = control.Fact("rect")) {
        if (const std::optional<PlaceBox> box = ParsePlace(*place)) {
            const RECT rect = winread::RectInParent(window);
            distance += std::labs(rect.left - box->left) + std::labs(rect.top - box->top);
        }
    }
    return distance;
}

// Class and kind must match exactly where the section gives them; text and place only rank the
// windows that remain. A control that has moved or changed its text is therefore still found, and
// the difference is reported as a fact. Returns null when no free child fits.
HWND FindControlWindow(HWND parent, const ExpectedControl& control, const ControlWindows& taken) {
    const std::string* className = control.Fact("class");
    const std::string* kind = control.Fact("kind");
    HWND best = nullptr;
    long bestDistance = LONG_MAX;
    for (HWND child : winread::ChildrenOf(parent)) {
        bool used = false;
        for (const auto& entry : taken) used = used || entry.second == child;
        if (used) continue;
        if (className && Utf8(winread::ClassOf(child)) != *className) continue;
        if (kind && KindOf(child) != *kind) continue;
        const long distance = Distance(child, control);
        // Strictly less, so of two equally distant windows the first in the order of ChildrenOf
        // wins.
        if (distance < bestDistance) {
            best = child;
            bestDistance = distance;
        }
    }
    return best;
}

// Only facts named in the expectation are compared; other readings are ignored. A fact without a
// reading is an error in the expectation rather than a difference in the program, so it stops the
// inspection.
void CompareFacts(const ExpectedControl& control, const Readings& readings, Report& report) {
    for (const auto& [fact, expected] : control.facts) {
        const auto found = readings.find(fact);
        if (found == readings.end())
            throw std::runtime_error("expected window: [" + control.name + "] has the fact \"" + fact +
                                     "\", which the inspector does not read for this window");
        report.Compare(control.name, fact, expected, found->second);
    }
}

// "Open", tab, "Ctrl+O" gives "Open | Ctrl+O | enabled"; without a shortcut it is "Open | |
// enabled".
std::string MenuItemValue(const MenuItemLine& item) {
    if (item.separator) return "separator";
    const size_t tab = item.text.find(L'\t');
    // Without a tab the position is npos, and substr then returns the whole text.
    const std::wstring caption = item.text.substr(0, tab);
    const std::wstring shortcut = tab == std::wstring::npos ? L"" : item.text.substr(tab + 1);
    return Utf8(caption) + " | " + (shortcut.empty() ? "" : Utf8(shortcut) + " ") + "| " + Utf8(item.state);
}

// Items are matched by position: the n-th fact other than "menu bar" is compared with the n-th
// item read, depth first. The fact's name serves only as a label in the report, so the order of
// facts in the expectation matters.
void CompareMenu(const ExpectedControl& control, const InProcessFacts& inside, Report& report) {
    std::vector<std::string> bar;
    for (const MenuItemLine& item : inside.menu)
        if (item.level == 0) bar.push_back(MenuItemValue(item).substr(0, MenuItemValue(item).find(" | ")));
    size_t index = 0;
    int itemFacts = 0;
    for (const auto& [fact, expected] : control.facts) {
        // An unread menu makes each expected fact unreadable, and the count below is left out.
        if (!inside.read) {
            report.Compare(control.name, fact, expected, Unreadable(inside.whyUnreadable));
        } else if (fact == "menu bar") {
            report.Compare(control.name, fact, expected, Read(ListOrNone(bar)));
        } else {
            ++itemFacts;
            report.Compare(control.name, fact, expected,
                           index < inside.menu.size() ? Read(MenuItemValue(inside.menu[index])) : Read("(no such item)"));
            ++index;
        }
    }
    // Catches surplus items that no fact covers: 5 item facts against 7 items read compares "5"
    // with "7".
    if (inside.read) report.Compare(control.name, "items", std::to_string(itemFacts), Read(std::to_string(inside.menu.size())));
}

// A font read inside the program replaces one read from outside. Only when neither side gave a
// font does the fact become unreadable, with the reason that applies.
void AddInProcessFacts(HWND window, const InProcessFacts& inside, Readings& readings) {
    const auto font = inside.fonts.find(window);
    if (font != inside.fonts.end()) readings["font"] = Read(font->second);
    else if (!readings.count("font")) readings["font"] = Unreadable(inside.read ? "the window answers WM_GETFONT with no font" : inside.whyUnreadable);
}

// The grid's cells as its accessible table gives them: "columns x rows, all empty,
// n fixed columns, m fixed rows" (texts listed where there are any).
Reading GridCells(const AccessibleTree& tree, HWND grid) {
    if (!tree.read) return Unreadable("the accessible tree could not be read: " + tree.whyUnreadable);
    int table = -1;
    for (size_t i = 0; i < tree.elements.size(); ++i)
        if (tree.elements[i].window == grid) table = static_cast<int>(i);
    if (table < 0) return Unreadable("the grid is not in the accessible tree");
    std::vector<const AccessibleElement*> cells;
    // Cells are the table's direct children without a window of their own; an editor window placed
    // in the grid is not counted.
    for (const AccessibleElement& e : tree.elements)
        if (e.parent == table && !e.window) cells.push_back(&e);
    if (cells.empty()) return Read("no cells");
    // The cells must come row by row: the first row is the run of cells with the same top as cell
    // 0. With 20 cells, 5 of them in that run, there are 5 columns and 4 rows. Cell 0 matches
    // itself, so columns is at least 1 and the division is valid.
    size_t columns = 0;
    while (columns < cells.size() && cells[columns]->location.top == cells[0]->location.top) ++columns;
    const size_t rows = cells.size() / columns;
    // Fixed rows are counted down the first column. Fixed columns are then counted in the first
    // row below them, because cells in the fixed rows have the column header role. If all rows are
    // fixed there is no such row, and the index would run past the end.
    size_t fixedRows = 0, fixedColumns = 0;
    while (fixedRows < rows && cells[fixedRows * columns]->role == ROLE_SYSTEM_COLUMNHEADER) ++fixedRows;
    if (fixedRows < rows)
        while (fixedColumns < columns && cells[fixedRows * columns + fixedColumns]->role == ROLE_SYSTEM_ROWHEADER)
            ++fixedColumns;
    std::vector<std::string> texts;
    for (const AccessibleElement* cell : cells)
        if (!cell->name.empty()) texts.push_back(Utf8(cell->name));
    auto count = [](size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    // For example "5 x 4, all empty, 1 fixed column, 1 fixed row".
    return Read(std::to_string(columns) + " x " + std::to_string(rows) + ", " +
                (texts.empty() ? std::string("all empty") : "texts " + Join(texts, " | ")) + ", " +
                count(fixedColumns, "fixed column") + ", " + count(fixedRows, "fixed row"));
}

std::string Describe(const ExpectedControl& control) {
    const std::string* className = control.Fact("class");
    const std::string* kind = control.Fact("kind");
    return (className ? *className : std::string("a window")) + (kind ? " (" + *kind + ")" : "") + " in " + control.parent;
}

std::string ChildrenListing(HWND parent) {
    std::vector<std::string> children;
    for (HWND child : winread::ChildrenOf(parent)) {
        const std::string kind = KindOf(child);
        const winread::Reading<std::wstring> text = winread::TextOf(child);
        children.push_back(Utf8(winread::ClassOf(child)) + (kind.empty() ? "" : " (" + kind + ")") + " " +
                           (text ? "\"" + Utf8(*text.value) + "\"" : "(text unreadable: " + text.whyUnreadable + ")"));
    }
    return ListOrNone(children);
}

}  // namespace

ControlWindows InspectWindow(HANDLE process, HWND mainWindow, const std::vector<ExpectedControl>& expected,
                             const InProcessFacts& inside, const AccessibleTree& tree, Report& report) {
    ControlWindows windows;
    for (const ExpectedControl& control : expected) {
        if (IsStepOfItsOwn(control)) continue;
        if (control.isMenu) {
            CompareMenu(control, inside, report);
            continue;
        }
        // The main window is given by the caller, not searched for.
        if (control.parent.empty()) {
            windows[control.name] = mainWindow;
            Readings readings = ReadMainWindow(mainWindow);
            AddInProcessFacts(mainWindow, inside, readings);
            if (inside.icon) readings["icon"] = Read(*inside.icon ? "present" : "none");
            else readings["icon"] = Unreadable(inside.whyUnreadable);
            CompareFacts(control, readings, report);
            continue;
        }
        const auto parent = windows.find(control.parent);
        HWND window = parent == windows.end() ? nullptr : FindControlWindow(parent->second, control, windows);
        // The section gets no entry in windows, so sections inside it report "no parent" in turn.
        if (!window) {
            report.Compare(control.name, "window", Describe(control), Read(parent == windows.end() ? "no parent" : "none; "
                           + control.parent + " holds " + ChildrenListing(parent->second)));
            continue;
        }
        // Stored before the next section is handled, which may be a child of this window or must
        // not claim it again.
        windows[control.name] = window;
        Readings readings = ReadControl(process, window);
        AddInProcessFacts(window, inside, readings);
        // A "cells" entry from ReadControl marks the window as a grid; its value is replaced by
        // what the accessible tree shows.
        if (readings.count("cells")) readings["cells"] = GridCells(tree, window);
        CompareFacts(control, readings, report);
    }
    return windows;
}

// Climbs from the window to its ancestors, so the innermost control wins: a window inside a panel
// that is itself expected gives its own name, not the panel's.
std::string ControlNameOf(HWND window, const ControlWindows& windows) {
    for (HWND w = window; w; w = GetParent(w))
        for (const auto& [name, handle] : windows)
            if (handle == w) return name;
    return {};
}

}  // namespace inspect
