#include "inspect/read_controls.h"

#include <commctrl.h>

#include <utility>

#include "winread/windows.h"

namespace inspect {

namespace {

// EditStyleOf clears one bit before the lookup, so "multi-line" can appear only for a rich edit
// box and "auto vertical scroll" only for a plain one.
const Flag kEditFlags[] = {
    {"multi-line", ES_MULTILINE, ES_MULTILINE},
    {"want return", ES_WANTRETURN, ES_WANTRETURN},
    {"auto horizontal scroll", ES_AUTOHSCROLL, ES_AUTOHSCROLL},
    {"auto vertical scroll", ES_AUTOVSCROLL, ES_AUTOVSCROLL},
    {"read-only", ES_READONLY, ES_READONLY},
    {"keeps selection", ES_NOHIDESEL, ES_NOHIDESEL},
    {"horizontal scroll bar", WS_HSCROLL, WS_HSCROLL},
    {"vertical scroll bar", WS_VSCROLL, WS_VSCROLL},
};
const Flag kButtonFlags[] = {
    {"text left of the box", BS_LEFTTEXT, BS_LEFTTEXT},
    {"push-like", BS_PUSHLIKE, BS_PUSHLIKE},
};
// The two owner-drawn entries mask both bits, so either variant gives the same word once.
// "integral height" has the value 0: it is reported when LBS_NOINTEGRALHEIGHT is absent.
const Flag kListBoxFlags[] = {
    {"sorted", LBS_SORT, LBS_SORT},
    {"multiple selection", LBS_MULTIPLESEL, LBS_MULTIPLESEL},
    {"extended selection", LBS_EXTENDEDSEL, LBS_EXTENDEDSEL},
    {"multi-column", LBS_MULTICOLUMN, LBS_MULTICOLUMN},
    {"owner-drawn", LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWFIXED},
    {"owner-drawn", LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWVARIABLE},
    {"integral height", LBS_NOINTEGRALHEIGHT, 0},
    {"horizontal scroll bar", WS_HSCROLL, WS_HSCROLL},
};
// The drop-down type is not listed here because KindOf reports it.
const Flag kComboFlags[] = {
    {"sorted", CBS_SORT, CBS_SORT},
    {"owner-drawn", CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE, CBS_OWNERDRAWFIXED},
    {"owner-drawn", CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE, CBS_OWNERDRAWVARIABLE},
    {"upper case", CBS_UPPERCASE, CBS_UPPERCASE},
    {"lower case", CBS_LOWERCASE, CBS_LOWERCASE},
};

// A window gone while it was read gives the system's answers for no window (class
// "", a rectangle of 0x0, not visible): none of them is a value of the window.
Readings UnreadableIfGone(HWND window, Readings facts) {
    if (IsWindow(window)) return facts;
    for (auto& [fact, reading] : facts) reading = Unreadable("the window closed while it was read");
    return facts;
}

// Either the extended client edge or the plain WS_BORDER style counts.
bool SunkenBorder(HWND window) {
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    return (exStyle & WS_EX_CLIENTEDGE) || (GetWindowLongPtrW(window, GWL_STYLE) & WS_BORDER);
}

}  // namespace

// Takes the place of "(none)" instead of following it: "(none)" becomes "sunken border", and
// "sorted" becomes "sorted, sunken border". This relies on the exact text that FlagsOf gives for
// an empty list.
std::string WithBorder(std::string flags, HWND window) {
    if (!SunkenBorder(window)) return flags;
    return flags == "(none)" ? "sunken border" : flags + ", sunken border";
}

namespace {

// One item of a list box (LB_GETTEXTLEN, LB_GETTEXT) or a combo box's list
// (CB_GETLBTEXTLEN, CB_GETLBTEXT); both give -1 for an error.
struct ItemMessages {
    UINT length, text;
    const char* lengthName;
    const char* textName;
};
const ItemMessages kListBoxItem{LB_GETTEXTLEN, LB_GETTEXT, "LB_GETTEXTLEN", "LB_GETTEXT"};
const ItemMessages kComboItem{CB_GETLBTEXTLEN, CB_GETLBTEXT, "CB_GETLBTEXTLEN", "CB_GETLBTEXT"};

Reading Item(HWND window, const ItemMessages& messages, int index) {
    const winread::Reading<LRESULT> length = winread::Ask(window, messages.length, index, 0, messages.lengthName);
    if (!length) return Unreadable(length.whyUnreadable);
    if (*length.value < 0) return Unreadable(std::string(messages.lengthName) + " failed for item " + std::to_string(index));
    std::wstring text(*length.value + 1, L'\0');
    const winread::Reading<LRESULT> copied =
        winread::Ask(window, messages.text, index, reinterpret_cast<LPARAM>(text.data()), messages.textName);
    if (!copied) return Unreadable(copied.whyUnreadable);
    if (*copied.value < 0) return Unreadable(std::string(messages.textName) + " failed for item " + std::to_string(index));
    text.resize(static_cast<size_t>(*copied.value));
    return Read(Utf8(text));
}

// Every item, then the selected one: a count or an item that cannot be read leaves
// the fact unreadable; a selection of -1 is none (a single-selection list's answer
// when nothing is selected), once the window is seen to answer.
void ReadItems(HWND window, const ItemMessages& messages, UINT countMessage, const char* countName, UINT selectedMessage,
               const char* selectedName, Readings& facts) {
    const winread::Reading<LRESULT> count = winread::Ask(window, countMessage, 0, 0, countName);
    if (!count || *count.value < 0) {
        facts["items"] = Unreadable(count ? std::string(countName) + " failed" : count.whyUnreadable);
    } else {
        std::vector<std::string> items;
        for (int i = 0; i < *count.value; ++i) {
            const Reading item = Item(window, messages, i);
            if (!item) {
                facts["items"] = item;
                break;
            }
            items.push_back(*item.value);
        }
        if (!facts.count("items")) facts["items"] = Read(ListOrNone(items));
    }
    const winread::Reading<LRESULT> selected = winread::Ask(window, selectedMessage, 0, 0, selectedName);
    if (!selected) facts["selected"] = Unreadable(selected.whyUnreadable);
    else if (*selected.value < 0) facts["selected"] = Read("(none)");
    else facts["selected"] = Item(window, messages, static_cast<int>(*selected.value));
}

void ReadEdit(HWND window, Readings& facts) {
    facts["style"] = Read(EditStyleOf(window, /*richEdit=*/false));
    DWORD start = 0, end = 0;
    // The positions are taken through the pointers because the return value packs them into 16
    // bits each.
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Equal positions mean a caret with nothing selected. The end is the position after the last
    // selected character, so "3..7" covers four characters.
    facts["selection"] = Read(start == end ? "none" : std::to_string(start) + ".." + std::to_string(end));
}

void ReadButton(HWND window, Readings& facts) {
    const DWORD type = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & BS_TYPEMASK;
    // These types have no check state, so they get neither a "style" nor a "checked" fact.
    if (type == BS_GROUPBOX || type == BS_OWNERDRAW || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return;
    facts["style"] = Read(FlagsOf(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), kButtonFlags));
    const LRESULT check = SendMessageW(window, BM_GETCHECK, 0, 0);
    facts["checked"] = Read(check == BST_CHECKED ? "yes" : check == BST_INDETERMINATE ? "grayed" : "no");
}

void ReadListBox(HWND window, Readings& facts) {
    facts["style"] = Read(WithBorder(FlagsOf(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), kListBoxFlags),
                                     window));
    ReadItems(window, kListBoxItem, LB_GETCOUNT, "LB_GETCOUNT", LB_GETCURSEL, "LB_GETCURSEL", facts);
}

void ReadComboBox(HWND window, Readings& facts) {
    facts["style"] = Read(FlagsOf(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), kComboFlags));
    ReadItems(window, kComboItem, CB_GETCOUNT, "CB_GETCOUNT", CB_GETCURSEL, "CB_GETCURSEL", facts);
}

// The scroll bar's own messages; the system passes their pointers between processes.
void ReadScrollBar(HWND window, Readings& facts) {
    SCROLLINFO info{};
    // The size must be filled in before the call, or the structure is rejected.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!SendMessageW(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info))) {
        // One failed message leaves both facts without a value, so both carry the reason. The
        // position below uses another message and is still read.
        facts["range"] = facts["page"] = Unreadable("SBM_GETSCROLLINFO failed");
    } else {
        facts["range"] = Read(std::to_string(info.nMin) + ".." + std::to_string(info.nMax));
        facts["page"] = Read(std::to_string(info.nPage));
    }
    facts["position"] = Read(std::to_string(SendMessageW(window, SBM_GETPOS, 0, 0)));
}

void ReadStringGrid(HWND window, Readings& facts) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    std::vector<std::string> bars;
    // The platform sets and clears these style bits as it shows and hides the bars, so they give
    // the present state.
    if (style & WS_HSCROLL) bars.push_back("horizontal");
    if (style & WS_VSCROLL) bars.push_back("vertical");
    facts["scroll bars"] = Read(ListOrNone(bars));
    // Its cells: no message of the platform gives them; its accessible table does
    // (inspection.cpp fills this in from the accessible tree).
    facts["cells"] = Unreadable("the accessible tree was not read");
}

}  // namespace

std::string EditStyleOf(HWND window, bool richEdit) {
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    // A memo's kind says multi-line; a rich edit box scrolls with its caret as the
    // platform decides.
    style &= richEdit ? ~static_cast<DWORD>(ES_AUTOVSCROLL) : ~static_cast<DWORD>(ES_MULTILINE);
    return WithBorder(FlagsOf(style, kEditFlags), window);
}

// The results here go with the class name: "horizontal" or "list" has meaning only beside the
// "class" fact.
std::string KindOf(HWND window) {
    const std::wstring className = winread::ClassOf(window);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    if (className == L"Button") {
        // Button types are numbers within the masked bits and not separate flags, so they need a
        // switch and cannot go in a Flag table.
        switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON: case BS_DEFPUSHBUTTON: return "push button";
            // Whether the grayed state is reachable shows in the check state, not here.
            case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return "check box";
            case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return "radio button";
            case BS_GROUPBOX: return "group box";
            case BS_OWNERDRAW: return "owner-drawn button";
            default: return "button type " + std::to_string(style & BS_TYPEMASK);
        }
    }
    if (className == L"Edit") return style & ES_MULTILINE ? "multi-line edit" : "single-line edit";
    if (className == L"ComboBox") {
        // The type is likewise a number in the low two bits. CBS_DROPDOWNLIST has both bits set,
        // so testing single bits would confuse it with the other two.
        switch (style & 3) {
            case CBS_SIMPLE: return "simple";
            case CBS_DROPDOWN: return "drop-down";
            default: return "drop-down list";
        }
    }
    // SBS_HORZ is zero and cannot be tested for, so a bar without SBS_VERT is horizontal.
    if (className == L"ScrollBar") return style & SBS_VERT ? "vertical" : "horizontal";
    if (className == L"SysListView32") {
        // LVS_ICON is zero, so the view has to be compared under the mask; the remaining value,
        // LVS_LIST, falls to the default.
        switch (style & LVS_TYPEMASK) {
            case LVS_ICON: return "icons";
            case LVS_REPORT: return "report";
            case LVS_SMALLICON: return "small icons";
            default: return "list";
        }
    }
    return {};
}

Readings ReadControl(HANDLE process, HWND window) {
    Readings facts;
    const std::wstring className = winread::ClassOf(window);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    facts["class"] = Read(Utf8(className));
    facts["kind"] = Read(KindOf(window));
    const RECT rect = winread::RectInParent(window);
    facts["rect"] = Read(Place(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    facts["text"] = winread::Then(winread::TextOf(window), Utf8);
    facts["tab stop"] = Read(YesNo(style & WS_TABSTOP));
    facts["visible"] = Read(YesNo(IsWindowVisible(window)));
    facts["enabled"] = Read(YesNo(IsWindowEnabled(window)));

    // Bars docked to an edge of the parent's client area.
    if (HWND parent = GetParent(window)) {
        RECT client{};
        GetClientRect(parent, &client);
        std::string docked = "no";
        if (rect.left == client.left && rect.right == client.right) {
            if (rect.top == client.top) docked = "top, full width";
            else if (rect.bottom == client.bottom) docked = "bottom, full width";
        }
        facts["docked"] = Read(docked);
        facts["height"] = Read(std::to_string(rect.bottom - rect.top));
    }

    if (className == L"Edit") ReadEdit(window, facts);
    else if (className == L"Button") ReadButton(window, facts);
    else if (className == L"ListBox") ReadListBox(window, facts);
    else if (className == L"ComboBox") ReadComboBox(window, facts);
    else if (className == L"ScrollBar") ReadScrollBar(window, facts);
    else if (className == L"TStringGrid") ReadStringGrid(window, facts);
    else ReadCommonControl(process, window, className, facts);
    return UnreadableIfGone(window, std::move(facts));
}

Readings ReadMainWindow(HWND window) {
    Readings facts;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    facts["class"] = Read(Utf8(winread::ClassOf(window)));
    RECT rect{};
    GetWindowRect(window, &rect);
    facts["window"] = Read(Place(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    RECT client{};
    GetClientRect(window, &client);
    facts["client"] = Read(std::to_string(client.right) + "x" + std::to_string(client.bottom));
    facts["caption"] = winread::Then(winread::TextOf(window), Utf8);
    const Flag frameFlags[] = {
        {"caption", WS_CAPTION, WS_CAPTION},         {"sizeable", WS_THICKFRAME, WS_THICKFRAME},
        {"system menu", WS_SYSMENU, WS_SYSMENU},     {"minimize box", WS_MINIMIZEBOX, WS_MINIMIZEBOX},
        {"maximize box", WS_MAXIMIZEBOX, WS_MAXIMIZEBOX}, {"disabled", WS_DISABLED, WS_DISABLED},
    };
    std::string frame = FlagsOf(style, frameFlags);
    if (exStyle & WS_EX_CONTEXTHELP) frame += ", help box";
    if (exStyle & WS_EX_TOPMOST) frame += ", stays on top";
    facts["frame"] = Read(frame);
    facts["state"] = Read(IsIconic(window) ? "minimized" : IsZoomed(window) ? "maximized" : "normal");
    const bool icon = SendMessageW(window, WM_GETICON, ICON_BIG, 0) || SendMessageW(window, WM_GETICON, ICON_SMALL, 0) ||
                      GetClassLongPtrW(window, GCLP_HICON);
    facts["icon"] = Read(icon ? "present" : "none");
    facts["menu bar"] = Read(GetMenu(window) ? "present" : "none");
    std::vector<std::string> bars;
    if (style & WS_HSCROLL) bars.push_back("horizontal");
    if (style & WS_VSCROLL) bars.push_back("vertical");
    facts["scroll bars"] = Read(ListOrNone(bars));
    return UnreadableIfGone(window, std::move(facts));
}

}  // namespace inspect
