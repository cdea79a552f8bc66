// The accessible tree of a window as the platform's accessibility interface (MSAA)
// gives it: from the window's client object down through every child. Runs in the
// inspector (the platform marshals the objects of another process) or inside the
// program through the reader library (reader/reader_dll.cpp); oleacc is loaded on
// first use in both.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace inspect {

struct AccessibleElement {
    int parent = -1;         // index of the parent element, -1 for the root
    HWND window = nullptr;   // the window whose client object this is; null for a simple element
    long childId = 0;        // a simple element's number in its parent
    long role = 0;
    long state = 0;
    RECT location{};         // on the screen
    std::wstring name;
    std::wstring defaultAction;
};

struct AccessibleTree {
    bool read = false;
    std::string whyUnreadable;
    std::vector<AccessibleElement> elements;  // depth first, the root first
};

AccessibleTree ReadAccessibleTree(HWND root);

// As tab-separated lines (the reader library's answer), and back.
std::wstring TreeLines(const AccessibleTree& tree);
void ParseTreeLine(const std::vector<std::wstring>& fields, AccessibleTree& tree);

// "push button", "static text", ...; "role N" for others.
std::string RoleName(long role);
// "focused, selected"; "normal" for none.
std::string StateNames(long state);

}  // namespace inspect
