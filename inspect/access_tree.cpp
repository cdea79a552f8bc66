#include "inspect/access_tree.h"

#include <objbase.h>
#include <oleacc.h>

#include <set>

#include "inspect/facts.h"
#include "winread/held.h"

namespace inspect {

namespace {

using AccessibleChildrenFunction = HRESULT(WINAPI*)(IAccessible*, LONG, LONG, VARIANT*, LONG*);
using WindowFromObjectFunction = HRESULT(WINAPI*)(IAccessible*, HWND*);

struct Oleacc {
    LPFNACCESSIBLEOBJECTFROMWINDOW objectFromWindow = nullptr;
    AccessibleChildrenFunction children = nullptr;
    WindowFromObjectFunction windowFromObject = nullptr;
};

// Loads the library on the first call and keeps the outcome, so a failed load is not tried again.
// The library is not freed, because the stored pointers lead into it. The result is null unless
// all three functions were found, so callers need one check instead of three.
const Oleacc* LoadOleacc() {
    static const Oleacc functions = [] {
        Oleacc f;
        if (HMODULE library = LoadLibraryW(L"oleacc.dll")) {
            f.objectFromWindow = reinterpret_cast<LPFNACCESSIBLEOBJECTFROMWINDOW>(
                reinterpret_cast<void*>(GetProcAddress(library, "AccessibleObjectFromWindow")));
            f.children = reinterpret_cast<AccessibleChildrenFunction>(
                reinterpret_cast<void*>(GetProcAddress(library, "AccessibleChildren")));
            f.windowFromObject = reinterpret_cast<WindowFromObjectFunction>(
                reinterpret_cast<void*>(GetProcAddress(library, "WindowFromAccessibleObject")));
        }
        return f;
    }();
    return functions.objectFromWindow && functions.children && functions.windowFromObject ? &functions : nullptr;
}

// Wraps a child number for the IAccessible calls: CHILDID_SELF (0) means the object itself, other
// numbers mean its simple elements. An integer VARIANT owns nothing, so it needs no VariantClear.
VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Each property is read on its own, and one that fails leaves the element's default in place, so a
// partly supporting object still yields an element.
void ReadProperties(IAccessible* object, long id, AccessibleElement& element) {
    const VARIANT child = Child(id);
    BSTR text = nullptr;
    if (object->get_accName(child, &text) == S_OK && text) element.name = text;
    SysFreeString(text);
    // The string was just freed. Without this reset, a next call that fails without writing its
    // output would lead to a second free of the same pointer.
    text = nullptr;
    if (object->get_accDefaultAction(child, &text) == S_OK && text) element.defaultAction = text;
    SysFreeString(text);
    VARIANT value;
    VariantInit(&value);
    // A role or state may also arrive as a string, and only the integer form is kept. The
    // VariantClear that follows frees such a string and empties the variant for its next use.
    if (SUCCEEDED(object->get_accRole(child, &value)) && value.vt == VT_I4) element.role = value.lVal;
    VariantClear(&value);
    if (SUCCEEDED(object->get_accState(child, &value)) && value.vt == VT_I4) element.state = value.lVal;
    VariantClear(&value);
    long left = 0, top = 0, width = 0, height = 0;
    // accLocation gives a size, while RECT holds edges: left 10 and width 80 become right 90.
    if (SUCCEEDED(object->accLocation(&left, &top, &width, &height, child)))
        element.location = RECT{left, top, left + width, top + height};
}

class Walker {
public:
    explicit Walker(const Oleacc& oleacc, AccessibleTree& tree) : oleacc_(oleacc), tree_(tree) {}

    // The client object of a window, with everything below it.
    void Window(HWND window, int parent) {
        if (!visited_.insert(window).second) return;
        winread::Held<IAccessible*> held = winread::ComObject<IAccessible>();
        if (FAILED(oleacc_.objectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(held.Out()))) || !held)
            return;
        IAccessible* object = held.Get();
        AccessibleElement self;
        self.parent = parent;
        self.window = window;
        ReadProperties(object, CHILDID_SELF, self);
        const int index = static_cast<int>(tree_.elements.size());
        tree_.elements.push_back(self);
        Children(object, index);
    }

private:
    void Children(IAccessible* object, int index) {
        long count = 0;
        if (FAILED(object->get_accChildCount(&count)) || count <= 0) return;
        std::vector<VARIANT> children(count);
        LONG obtained = 0;
        if (FAILED(oleacc_.children(object, 0, count, children.data(), &obtained))) return;
        for (LONG i = 0; i < obtained; ++i) {
            VARIANT& child = children[i];
            if (child.vt == VT_I4) {
                AccessibleElement element;
                element.parent = index;
                element.childId = child.lVal;
                ReadProperties(object, child.lVal, element);
                tree_.elements.push_back(element);
            } else if (child.vt == VT_DISPATCH && child.pdispVal) {
                // A child with an object of its own: followed through its window.
                winread::Held<IAccessible*> inner = winread::ComObject<IAccessible>();
                HWND window = nullptr;
                if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(inner.Out()))))
                    oleacc_.windowFromObject(inner.Get(), &window);
                if (window) Window(window, index);
            }
            VariantClear(&child);
        }
    }

    const Oleacc& oleacc_;
    AccessibleTree& tree_;
    std::set<HWND> visited_;
};

}  // namespace

AccessibleTree ReadAccessibleTree(HWND root) {
    AccessibleTree tree;
    const Oleacc* oleacc = LoadOleacc();
    if (!oleacc) {
        tree.whyUnreadable = "the accessibility library (oleacc.dll) is missing";
        return tree;
    }
    // COM already started on this thread in another way is used as it is.
    const winread::Held<bool> com(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)),
                                  [](bool) { CoUninitialize(); });
    Walker(*oleacc, tree).Window(root, -1);
    tree.read = !tree.elements.empty();
    if (!tree.read) tree.whyUnreadable = "the window gives no accessible object for its client area";
    return tree;
}

std::wstring TreeLines(const AccessibleTree& tree) {
    std::wstring lines;
    for (const AccessibleElement& e : tree.elements) {
        lines += L"access\t" + std::to_wstring(e.parent) + L"\t" +
                 std::to_wstring(reinterpret_cast<UINT_PTR>(e.window)) + L"\t" + std::to_wstring(e.childId) + L"\t" +
                 std::to_wstring(e.role) + L"\t" + std::to_wstring(e.state) + L"\t" +
                 std::to_wstring(e.location.left) + L"\t" + std::to_wstring(e.location.top) + L"\t" +
                 std::to_wstring(e.location.right) + L"\t" + std::to_wstring(e.location.bottom) + L"\t" + e.name +
                 L"\t" + e.defaultAction + L"\n";
    }
    return lines;
}

// Ignores lines of another kind or with fewer than 11 fields, so mixed output can be passed
// through it. The default action is the twelfth field and may be absent. A numeric field without a
// leading number makes the std::sto functions throw.
void ParseTreeLine(const std::vector<std::wstring>& f, AccessibleTree& tree) {
    if (f.size() < 11 || f[0] != L"access") return;
    AccessibleElement e;
    e.parent = std::stoi(f[1]);
    e.window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoull(f[2])));
    e.childId = std::stol(f[3]);
    e.role = std::stol(f[4]);
    e.state = std::stol(f[5]);
    e.location = RECT{std::stol(f[6]), std::stol(f[7]), std::stol(f[8]), std::stol(f[9])};
    e.name = f[10];
    if (f.size() > 11) e.defaultAction = f[11];
    tree.elements.push_back(e);
    tree.read = true;
}

// A role outside the list keeps its number: ROLE_SYSTEM_MENUITEM, which is 12, gives "role 12".
std::string RoleName(long role) {
    switch (role) {
        case ROLE_SYSTEM_CLIENT: return "client";
        case ROLE_SYSTEM_WINDOW: return "window";
        case ROLE_SYSTEM_PANE: return "pane";
        case ROLE_SYSTEM_GROUPING: return "grouping";
        case ROLE_SYSTEM_PROPERTYPAGE: return "property page";
        case ROLE_SYSTEM_PAGETABLIST: return "page tab list";
        case ROLE_SYSTEM_TABLE: return "table";
        case ROLE_SYSTEM_CELL: return "cell";
        case ROLE_SYSTEM_COLUMNHEADER: return "column header";
        case ROLE_SYSTEM_ROWHEADER: return "row header";
        case ROLE_SYSTEM_STATICTEXT: return "static text";
        case ROLE_SYSTEM_PUSHBUTTON: return "push button";
        case ROLE_SYSTEM_GRAPHIC: return "graphic";
        case ROLE_SYSTEM_TEXT: return "text";
        case ROLE_SYSTEM_CHECKBUTTON: return "check box";
        case ROLE_SYSTEM_RADIOBUTTON: return "radio button";
        case ROLE_SYSTEM_LIST: return "list";
        case ROLE_SYSTEM_COMBOBOX: return "combo box";
        case ROLE_SYSTEM_SCROLLBAR: return "scroll bar";
        default: return "role " + std::to_string(role);
    }
}

std::string StateNames(long state) {
    static const struct {
        long bit;
        const char* name;
    } names[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"},
        {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_PRESSED, "pressed"},
        {STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_READONLY, "read-only"},
        {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_SELECTABLE, "selectable"},
    };
    std::vector<std::string> present;
    // Collects the bits that have a name, so that the rest can be reported as one number. A state
    // of just STATE_SYSTEM_LINKED (0x400000) gives "other 4194304" instead of passing as "normal".
    long known = 0;
    for (const auto& entry : names) {
        known |= entry.bit;
        if (state & entry.bit) present.push_back(entry.name);
    }
    if (state & ~known) present.push_back("other " + std::to_string(state & ~known));
    return present.empty() ? "normal" : Join(present);
}

}  // namespace inspect
