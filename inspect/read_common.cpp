// The common controls, read through their own messages; messages that pass
// pointers get buffers in the program's memory.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdio>

#include "inspect/read_controls.h"
#include "winread/held.h"
#include "winread/remote.h"
#include "winread/windows.h"

namespace inspect {

namespace {

// The style bits fit in 32 bits, so the cast from the pointer-sized value loses nothing and gives
// the DWORD that FlagsOf tests.
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

// LRESULT is signed, so a range from -5 to 10 comes out as "-5..10".
std::string Range(LRESULT low, LRESULT high) { return std::to_string(low) + ".." + std::to_string(high); }

// Fields are padded with zeros, so a four-digit year always gives the shape "2024-03-05", and
// ReadMonthCalendar can cut the month out by position. The buffer holds the longest possible
// result too: six WORD fields of five digits and five separators make 35 characters plus the
// terminator.
std::string Date(const SYSTEMTIME& time, bool withTime) {
    char text[40];
    if (withTime) {
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth, time.wDay,
                      time.wHour, time.wMinute, time.wSecond);
    } else {
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", time.wYear, time.wMonth, time.wDay);
    }
    return text;
}

// Takes no process handle because each message here returns its answer as the result and passes no
// pointer.
void ReadTrackBar(HWND window, Readings& facts) {
    // The mask for "ticks above" also covers TBS_BOTH, so a bar with ticks on both sides gets only
    // that entry, even if its TBS_TOP bit is set.
    const Flag flags[] = {
        {"vertical", TBS_VERT, TBS_VERT},
        {"ticks above", TBS_TOP | TBS_BOTH, TBS_TOP},
        {"ticks on both sides", TBS_BOTH, TBS_BOTH},
        {"no ticks", TBS_NOTICKS, TBS_NOTICKS},
        {"fixed thumb length", TBS_FIXEDLENGTH, TBS_FIXEDLENGTH},
        {"selection range", TBS_ENABLESELRANGE, TBS_ENABLESELRANGE},
        {"no thumb", TBS_NOTHUMB, TBS_NOTHUMB},
    };
    facts["style"] = Read(FlagsOf(StyleOf(window), flags));
    facts["position"] = Read(std::to_string(SendMessageW(window, TBM_GETPOS, 0, 0)));
    facts["range"] = Read(Range(SendMessageW(window, TBM_GETRANGEMIN, 0, 0), SendMessageW(window, TBM_GETRANGEMAX, 0, 0)));
    facts["steps"] = Read("line " + std::to_string(SendMessageW(window, TBM_GETLINESIZE, 0, 0)) + ", page " +
                          std::to_string(SendMessageW(window, TBM_GETPAGESIZE, 0, 0)));
    facts["ticks"] = Read(std::to_string(SendMessageW(window, TBM_GETNUMTICS, 0, 0)));
    facts["thumb length"] = Read(std::to_string(SendMessageW(window, TBM_GETTHUMBLENGTH, 0, 0)));
    facts["selection"] = Read(Range(SendMessageW(window, TBM_GETSELSTART, 0, 0), SendMessageW(window, TBM_GETSELEND, 0, 0)));
}

void ReadProgressBar(HWND window, Readings& facts) {
    const Flag flags[] = {{"smooth", PBS_SMOOTH, PBS_SMOOTH}, {"vertical", PBS_VERTICAL, PBS_VERTICAL}};
    facts["style"] = Read(FlagsOf(StyleOf(window), flags));
    facts["position"] = Read(std::to_string(SendMessageW(window, PBM_GETPOS, 0, 0)));
    // PBM_GETRANGE returns one limit for each call: TRUE in wParam asks for the low one, FALSE for
    // the high one.
    facts["range"] = Read(Range(SendMessageW(window, PBM_GETRANGE, TRUE, 0), SendMessageW(window, PBM_GETRANGE, FALSE, 0)));
    facts["step"] = Read(std::to_string(SendMessageW(window, PBM_GETSTEP, 0, 0)));
}

// The button alignment flags are left out: without an associated window they do nothing.
void ReadUpDown(HANDLE process, HWND window, Readings& facts) {
    const Flag flags[] = {
        {"wrap", UDS_WRAP, UDS_WRAP},
        {"arrow keys", UDS_ARROWKEYS, UDS_ARROWKEYS},
        {"horizontal", UDS_HORZ, UDS_HORZ},
        {"no thousands separator", UDS_NOTHOUSANDS, UDS_NOTHOUSANDS},
        {"sets the buddy's text", UDS_SETBUDDYINT, UDS_SETBUDDYINT},
    };
    facts["style"] = Read(FlagsOf(StyleOf(window), flags));
    facts["position"] = Read(std::to_string(SendMessageW(window, UDM_GETPOS32, 0, 0)));
    winread::RemoteBuffer bounds(process, 2 * sizeof(int));
    auto* low = static_cast<int*>(bounds.Address());
    SendMessageW(window, UDM_GETRANGE32, reinterpret_cast<WPARAM>(low), reinterpret_cast<LPARAM>(low + 1));
    int range[2] = {};
    bounds.Read(range, sizeof range);
    facts["range"] = Read(Range(range[0], range[1]));
    struct Steps {
        UDACCEL step[8];
    };
    LRESULT count = 0;
    const Steps read = winread::Exchange(process, window, UDM_GETACCEL, 8, Steps{}, &count);
    facts["increment"] = count > 0 ? Read(std::to_string(read.step[0].nInc)) : Unreadable(kUpDownReportsNoSteps);
    facts["buddy"] = Read(SendMessageW(window, UDM_GETBUDDY, 0, 0) ? "a window" : "(none)");
}

void ReadDateTimePicker(HANDLE process, HWND window, Readings& facts) {
    const Flag flags[] = {
        {"up-down", DTS_UPDOWN, DTS_UPDOWN},           {"show none", DTS_SHOWNONE, DTS_SHOWNONE},
        {"long date", DTS_LONGDATEFORMAT, DTS_LONGDATEFORMAT}, {"time", 0x8, 0x8},
        {"parses input", DTS_APPCANPARSE, DTS_APPCANPARSE}, {"right-aligned drop-down", DTS_RIGHTALIGN, DTS_RIGHTALIGN},
    };
    facts["style"] = Read(FlagsOf(StyleOf(window), flags));
    LRESULT result = 0;
    const SYSTEMTIME value = winread::Exchange(process, window, DTM_GETSYSTEMTIME, 0, SYSTEMTIME{}, &result);
    // GDT_VALID is zero, so the result has to be compared with it and not tested for truth. Any
    // other result, such as the one for a cleared check box of a "show none" picker, reads as "no
    // date".
    facts["value"] = result == GDT_VALID ? Read(Date(value, true)) : Read("no date");
}

void ReadMonthCalendar(HANDLE process, HWND window, Readings& facts) {
    const Flag flags[] = {
        {"day states", MCS_DAYSTATE, MCS_DAYSTATE},        {"multiple selection", MCS_MULTISELECT, MCS_MULTISELECT},
        {"week numbers", MCS_WEEKNUMBERS, MCS_WEEKNUMBERS}, {"no today circle", MCS_NOTODAYCIRCLE, MCS_NOTODAYCIRCLE},
        {"no today", MCS_NOTODAY, MCS_NOTODAY},
    };
    facts["style"] = Read(FlagsOf(StyleOf(window), flags));
    LRESULT result = 0;
    // The platform refuses MCM_GETCURSEL for a calendar with multiple selection and returns zero,
    // so such a calendar gets the unreadable reason below.
    const SYSTEMTIME selected = winread::Exchange(process, window, MCM_GETCURSEL, 0, SYSTEMTIME{}, &result);
    facts["selected"] = result ? Read(Date(selected, false)) : Unreadable("MCM_GETCURSEL failed");
    struct Months {
        SYSTEMTIME first, last;
    };
    // With GMR_VISIBLE the message counts only months shown in full and fills in the first and
    // last dates of that span. The return value is the number of months.
    const Months shown = winread::Exchange(process, window, MCM_GETMONTHRANGE, GMR_VISIBLE, Months{}, &result);
    // The first seven characters are the year and month: "2024-03-01" becomes "2024-03".
    std::string month = Date(shown.first, false).substr(0, 7);
    // A span of one month stays "2024-03"; a calendar showing two gives "2024-03 to 2024-04".
    if (result != 1) month += " to " + Date(shown.last, false).substr(0, 7);
    facts["month shown"] = Read(month);
}

// Item handles belong to the program's tree and are only passed back to it in messages. A null
// result means that there is no such relative, which ends the walk in TreeNodes.
HTREEITEM NextItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// "text (child, child), text": every node, children in brackets; expanded ones noted.
// Unreadable at the first node whose text cannot be read.
Reading TreeNodes(HANDLE process, HWND tree, HTREEITEM first, std::vector<std::string>& expanded) {
    std::vector<std::string> nodes;
    for (HTREEITEM item = first; item; item = NextItem(tree, TVGN_NEXT, item)) {
        const winread::Reading<std::wstring> text = winread::TreeItemText(process, tree, item);
        if (!text) return Unreadable(text.whyUnreadable);
        std::string node = Utf8(*text.value);
        if (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED)
            expanded.push_back(node);
        if (HTREEITEM child = NextItem(tree, TVGN_CHILD, item)) {
            const Reading children = TreeNodes(process, tree, child, expanded);
            if (!children) return children;
            node += " (" + *children.value + ")";
        }
        nodes.push_back(node);
    }
    return Read(Join(nodes));
}

void ReadTreeView(HANDLE process, HWND window, Readings& facts) {
    const Flag flags[] = {
        {"buttons", TVS_HASBUTTONS, TVS_HASBUTTONS},       {"lines", TVS_HASLINES, TVS_HASLINES},
        {"lines at root", TVS_LINESATROOT, TVS_LINESATROOT}, {"edit labels", TVS_EDITLABELS, TVS_EDITLABELS},
        {"keeps selection", TVS_SHOWSELALWAYS, TVS_SHOWSELALWAYS}, {"no tool tips", TVS_NOTOOLTIPS, TVS_NOTOOLTIPS},
        {"check boxes", TVS_CHECKBOXES, TVS_CHECKBOXES},   {"hot tracking", TVS_TRACKSELECT, TVS_TRACKSELECT},
        {"full row select", TVS_FULLROWSELECT, TVS_FULLROWSELECT}, {"no drag", TVS_DISABLEDRAGDROP, TVS_DISABLEDRAGDROP},
    };
    facts["style"] = Read(WithBorder(FlagsOf(StyleOf(window), flags), window));
    std::vector<std::string> expanded;
    facts["nodes"] = TreeNodes(process, window, NextItem(window, TVGN_ROOT, nullptr), expanded);
    facts["expanded"] = facts["nodes"] ? Read(ListOrNone(expanded)) : facts["nodes"];
    facts["indent"] = Read(std::to_string(SendMessageW(window, TVM_GETINDENT, 0, 0)));
}

void ReadListView(HANDLE process, HWND window, Readings& facts) {
    const Flag flags[] = {
        {"single selection", LVS_SINGLESEL, LVS_SINGLESEL}, {"keeps selection", LVS_SHOWSELALWAYS, LVS_SHOWSELALWAYS},
        {"edit labels", LVS_EDITLABELS, LVS_EDITLABELS},    {"no column header", LVS_NOCOLUMNHEADER, LVS_NOCOLUMNHEADER},
        {"headers do not click", LVS_NOSORTHEADER, LVS_NOSORTHEADER}, {"owner data", LVS_OWNERDATA, LVS_OWNERDATA},
        {"sorted", LVS_SORTASCENDING | LVS_SORTDESCENDING, LVS_SORTASCENDING},
        {"sorted", LVS_SORTASCENDING | LVS_SORTDESCENDING, LVS_SORTDESCENDING},
    };
    const Flag extended[] = {
        {"grid lines", LVS_EX_GRIDLINES, LVS_EX_GRIDLINES},
        {"full row select", LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT},
        {"header drag and drop", LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP},
        {"check boxes", LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES},
        {"hot tracking", LVS_EX_TRACKSELECT, LVS_EX_TRACKSELECT},
        {"flat scroll bars", LVS_EX_FLATSB, LVS_EX_FLATSB},
    };
    std::vector<std::string> present;
    for (const std::string& part : {FlagsOf(StyleOf(window), flags),
                                    FlagsOf(static_cast<DWORD>(SendMessageW(window, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)),
                                            extended)})
        if (part != "(none)") present.push_back(part);
    facts["style"] = Read(WithBorder(ListOrNone(present), window));

    HWND header = reinterpret_cast<HWND>(SendMessageW(window, LVM_GETHEADER, 0, 0));
    const winread::Reading<std::vector<std::wstring>> captions =
        header ? winread::HeaderTexts(process, header) : winread::Got(std::vector<std::wstring>{});
    if (!captions) {
        facts["columns"] = facts["rows"] = Unreadable(captions.whyUnreadable);
        return;
    }
    std::vector<std::string> columns;
    for (size_t i = 0; i < captions.value->size(); ++i)
        columns.push_back(Utf8((*captions.value)[i]) + " " + std::to_string(SendMessageW(window, LVM_GETCOLUMNWIDTH, i, 0)));
    facts["columns"] = Read(ListOrNone(columns));
    const auto read = winread::ListRows(process, window, static_cast<int>(captions.value->size()));
    if (!read) {
        facts["rows"] = Unreadable(read.whyUnreadable);
        return;
    }
    std::vector<std::string> rows;
    for (const auto& row : *read.value) {
        std::vector<std::string> cells;
        for (const std::wstring& cell : row) cells.push_back(Utf8(cell));
        rows.push_back(Join(cells, " | "));
    }
    facts["rows"] = Read(ListOrNone(rows));
}

void ReadTabControl(HANDLE process, HWND window, Readings& facts) {
    const Flag flags[] = {
        {"buttons", TCS_BUTTONS, TCS_BUTTONS},       {"multi-line", TCS_MULTILINE, TCS_MULTILINE},
        {"tabs below", TCS_BOTTOM, TCS_BOTTOM},      {"hot tracking", TCS_HOTTRACK, TCS_HOTTRACK},
        {"fixed width", TCS_FIXEDWIDTH, TCS_FIXEDWIDTH}, {"owner-drawn", TCS_OWNERDRAWFIXED, TCS_OWNERDRAWFIXED},
        {"scroll opposite", TCS_SCROLLOPPOSITE, TCS_SCROLLOPPOSITE}, {"ragged right", TCS_RAGGEDRIGHT, TCS_RAGGEDRIGHT},
    };
    facts["style"] = Read(FlagsOf(StyleOf(window), flags));
    std::vector<std::string> tabs;
    const int count = static_cast<int>(SendMessageW(window, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const winread::Reading<std::wstring> tab = winread::TabItemText(process, window, i);
        if (!tab) {
            facts["tabs"] = facts["selected"] = Unreadable(tab.whyUnreadable);
            return;
        }
        tabs.push_back(Utf8(*tab.value));
    }
    facts["tabs"] = Read(ListOrNone(tabs));
    // TCM_GETCURSEL gives -1 for a control with no tab selected: a state, not an error.
    const int selected = static_cast<int>(SendMessageW(window, TCM_GETCURSEL, 0, 0));
    facts["selected"] = Read(selected >= 0 && selected < count ? tabs[selected] : "(none)");
}

// The platform makes every flat tool bar transparent, so that flag tells nothing.
void ReadToolBar(HANDLE process, HWND window, Readings& facts) {
    const Flag flags[] = {
        {"flat", TBSTYLE_FLAT, TBSTYLE_FLAT},       {"wrapable", TBSTYLE_WRAPABLE, TBSTYLE_WRAPABLE},
        {"list", TBSTYLE_LIST, TBSTYLE_LIST},
        {"customizable", CCS_ADJUSTABLE, CCS_ADJUSTABLE},
    };
    facts["style"] = Read(FlagsOf(StyleOf(window), flags));
    std::vector<std::string> buttons;
    const int count = static_cast<int>(SendMessageW(window, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const TBBUTTON button = winread::Exchange(process, window, TB_GETBUTTON, i, TBBUTTON{});
        const RECT rect = winread::Exchange(process, window, TB_GETITEMRECT, i, RECT{});
        const std::string left = std::to_string(rect.left);
        if (button.fsStyle & BTNS_SEP) {
            buttons.push_back("separator at " + left + " " + std::to_string(rect.right - rect.left) + " wide");
        } else {
            const winread::Reading<std::wstring> text = winread::ToolButtonText(process, window, button.idCommand);
            if (!text) {
                facts["buttons"] = Unreadable(text.whyUnreadable);
                break;
            }
            buttons.push_back(Utf8(*text.value) + " at " + left + " " + std::to_string(rect.right - rect.left) + "x" +
                              std::to_string(rect.bottom - rect.top));
        }
    }
    if (!facts.count("buttons")) facts["buttons"] = Read(ListOrNone(buttons));
    facts["rows"] = Read(std::to_string(SendMessageW(window, TB_GETROWS, 0, 0)));
}

// The first part's text: SB_GETTEXTW writes it into a buffer in the program.
std::string StatusText(HANDLE process, HWND window) {
    // The low word is the length in characters; the high word tells how the text is drawn and must
    // be cut off.
    const int length = LOWORD(SendMessageW(window, SB_GETTEXTLENGTHW, 0, 0));
    if (length == 0) return {};
    // The control also writes a terminator, so the buffer needs one character more than the
    // length: 5 characters take 12 bytes.
    const size_t bytes = (length + 1) * sizeof(wchar_t);
    winread::RemoteBuffer buffer(process, bytes);
    SendMessageW(window, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(buffer.Address()));
    std::wstring text(length + 1, L'\0');
    buffer.Read(text.data(), bytes);
    // Drops the terminator, which would otherwise become part of the string.
    text.resize(length);
    return Utf8(text);
}

void ReadStatusBar(HANDLE process, HWND window, Readings& facts) {
    const Flag flags[] = {{"size grip", SBARS_SIZEGRIP, SBARS_SIZEGRIP}, {"tool tips", SBARS_TOOLTIPS, SBARS_TOOLTIPS}};
    facts["style"] = Read(FlagsOf(StyleOf(window), flags));
    // With a count of zero and no array, SB_GETPARTS just returns the number of parts, so no
    // buffer in the program is needed.
    facts["parts"] = Read(std::to_string(SendMessageW(window, SB_GETPARTS, 0, 0)));
    facts["simple"] = Read(YesNo(SendMessageW(window, SB_ISSIMPLE, 0, 0)));
    facts["part text"] = Read(StatusText(process, window));
}

// A rich edit box gives its font as its default character format (height in twips).
void ReadRichEditFont(HANDLE process, HWND window, Readings& facts) {
    CHARFORMATW query{};
    query.cbSize = sizeof query;
    const CHARFORMATW format = winread::Exchange(process, window, EM_GETCHARFORMAT, SCF_DEFAULT, query);
    if (!(format.dwMask & CFM_FACE) || !(format.dwMask & CFM_SIZE)) return;
    const int pixelsPerInch = GetDeviceCaps(winread::ClientDc(nullptr).Get(), LOGPIXELSY);
    const long height = -((format.yHeight * pixelsPerInch + 720) / 1440);
    facts["font"] = Read(Utf8(format.szFaceName) + ", height " + std::to_string(height) + ", charset " +
                         std::to_string(format.bCharSet));
}

}  // namespace

// Picks the reader by exact, case-sensitive class name. A class that matches no branch adds
// nothing, so the caller keeps just the facts it had gathered before.
void ReadCommonControl(HANDLE process, HWND window, const std::wstring& className, Readings& facts) {
    if (className == L"RICHEDIT" || className == L"RichEdit20W" || className == L"RICHEDIT50W") {
        facts["style"] = Read(EditStyleOf(window, /*richEdit=*/true));
        ReadRichEditFont(process, window, facts);
    } else if (className == TRACKBAR_CLASSW) {
        ReadTrackBar(window, facts);
    } else if (className == PROGRESS_CLASSW) {
        ReadProgressBar(window, facts);
    } else if (className == UPDOWN_CLASSW) {
        ReadUpDown(process, window, facts);
    } else if (className == DATETIMEPICK_CLASSW) {
        ReadDateTimePicker(process, window, facts);
    } else if (className == MONTHCAL_CLASSW) {
        ReadMonthCalendar(process, window, facts);
    } else if (className == WC_TREEVIEWW) {
        ReadTreeView(process, window, facts);
    } else if (className == WC_LISTVIEWW) {
        ReadListView(process, window, facts);
    } else if (className == WC_TABCONTROLW) {
        ReadTabControl(process, window, facts);
    } else if (className == TOOLBARCLASSNAMEW) {
        ReadToolBar(process, window, facts);
    } else if (className == STATUSCLASSNAMEW) {
        ReadStatusBar(process, window, facts);
    }
}

}  // namespace inspect
