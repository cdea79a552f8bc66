#include "inspect/accessibility.h"

#include <map>

namespace inspect {

namespace {

std::string Describe(const AccessibleElement& e, HWND placeIn) {
    std::string value = RoleName(e.role) + " | " + (e.name.empty() ? "(none)" : Utf8(e.name)) + " | " +
                        StateNames(e.state);
    if (placeIn) {
        RECT r = e.location;
        MapWindowPoints(HWND_DESKTOP, placeIn, reinterpret_cast<POINT*>(&r), 2);
        value += " | " + Place(r);
    }
    if (!e.defaultAction.empty()) value += " | " + Utf8(e.defaultAction);
    return value;
}

// The tree walk enters each window once, so the first match is the only one. Returns -1 when the
// walk did not reach the window.
int ElementOfWindow(const AccessibleTree& tree, HWND window) {
    for (size_t i = 0; i < tree.elements.size(); ++i)
        if (tree.elements[i].window == window) return static_cast<int>(i);
    return -1;
}

std::vector<int> SimpleChildren(const AccessibleTree& tree, int parent) {
    std::vector<int> children;
    for (size_t i = 0; i < tree.elements.size(); ++i)
        if (tree.elements[i].parent == parent && !tree.elements[i].window) children.push_back(static_cast<int>(i));
    return children;
}

}  // namespace

AccessibleReading ReadAccessibility(HWND mainWindow, const InProcessFacts& inside) {
    AccessibleReading reading;
    reading.tree = ReadAccessibleTree(mainWindow);
    if (reading.tree.read) {
        reading.how = "read from outside the program: the platform marshals its accessible objects";
    } else if (inside.tree.read) {
        // Must come before the next line, which replaces the tree and with it the reason why the
        // outside reading failed.
        reading.how = "read inside the program through the reader library: from outside, " + reading.tree.whyUnreadable;
        reading.tree = inside.tree;
    } else {
        reading.how = "from outside, " + reading.tree.whyUnreadable + "; inside, " +
                      (inside.read ? inside.tree.whyUnreadable : inside.whyUnreadable);
    }
    return reading;
}

void CompareAccessibility(HWND mainWindow, const AccessibleReading& reading, const ExpectedControl& expected,
                          const ControlWindows& windows, Report& report) {
    const AccessibleTree* tree = &reading.tree;
    report.Control(expected.name).note = reading.how;
    report.tree = tree->elements;

    std::map<std::string, size_t> matched;  // simple elements taken, by window name
    for (const auto& [fact, value] : expected.facts) {
        if (!tree->read) {
            report.Compare(expected.name, fact, value, Unreadable(reading.how));
            continue;
        }
        // Without a slash the whole fact is the window name. The part after a slash is just a
        // label for the report: it is not compared with the element's own name.
        const size_t slash = fact.find('/');
        const std::string windowName = fact.substr(0, slash);
        const auto found = windows.find(windowName);
        if (found == windows.end()) {
            report.Compare(expected.name, fact, value, Read("(no window " + windowName + ")"));
            continue;
        }
        const HWND window = found->second;
        const int element = ElementOfWindow(*tree, window);
        if (element < 0) {
            report.Compare(expected.name, fact, value, Read("(" + windowName + " is not in the tree)"));
            continue;
        }
        if (slash == std::string::npos) {
            // emplace leaves an existing counter alone, so a window fact written after its element
            // facts does not reset them.
            matched.emplace(windowName, 0);  // its windowless elements are all checked, named or not
            report.Compare(expected.name, fact, value,
                           Read(Describe(tree->elements[element], window == mainWindow ? nullptr : GetParent(window))));
            continue;
        }
        const std::vector<int> simple = SimpleChildren(*tree, element);
        size_t& next = matched[windowName];
        // With more expected elements than real ones, the surplus facts read "(absent)". The
        // counter still advances past the end, and the loop below then finds nothing left over.
        report.Compare(expected.name, fact, value,
                       Read(next < simple.size() ? Describe(tree->elements[simple[next]], window) : "(absent)"));
        ++next;
    }
    // Elements that no expectation names, under every window that one names.
    for (const auto& [windowName, taken] : matched) {
        // Names enter matched after both lookups above have succeeded, so at() does not throw here
        // and the element index is not -1.
        const std::vector<int> simple = SimpleChildren(*tree, ElementOfWindow(*tree, windows.at(windowName)));
        // With 2 elements taken out of 4, the other two are reported as "/+1" and "/+2".
        for (size_t i = taken; i < simple.size(); ++i)
            report.Compare(expected.name, windowName + "/+" + std::to_string(i - taken + 1), "(none)",
                           Read(Describe(tree->elements[simple[i]], windows.at(windowName))));
    }
}

}  // namespace inspect
