#include "classlib/win/richedit_breaks.h"

namespace richedit_breaks {

bool MayMoveSelection(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case EM_SETSEL:
        case EM_EXSETSEL:
            return true;
        case WM_MOUSEMOVE:
            return (wParam & MK_LBUTTON) != 0;
        default:
            return false;
    }
}

CHARRANGE Selection(HWND edit) {
    CHARRANGE range{};
    SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

bool InsideBreak(HWND edit, LONG position) {
    if (position <= 0) return false;
    wchar_t pair[8] = {};
    TEXTRANGEW range{{position - 1, position + 1}, pair};
    SendMessageW(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    // The first version's class is registered narrow and answers in the ANSI code
    // page whatever the caller's kind (a subclass makes the window look wide):
    // then the bytes CR LF NUL fill the first character.
    const bool wide = pair[0] == L'\r' && pair[1] == L'\n' && pair[2] == 0;
    const bool narrow = pair[0] == static_cast<wchar_t>('\r' | '\n' << 8) && pair[1] == 0;
    return wide || narrow;
}

namespace {

// Characters in the text, without the break that ends the document, which the
// first version also lets the caret enter (text typed there is never shown).
LONG TextLength(HWND edit) {
    GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<LONG>(SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0));
}

LONG OffBreak(HWND edit, LONG position, LONG was, LONG length) {
    if (position > length) return length;
    if (!InsideBreak(edit, position)) return position;
    return position < was ? position - 1 : position + 1;
}

}  // namespace

void KeepSelectionOffBreaks(HWND edit, const CHARRANGE& before) {
    const CHARRANGE now = Selection(edit);
    const LONG length = TextLength(edit);
    const LONG start = OffBreak(edit, now.cpMin, before.cpMin, length);
    const LONG end = OffBreak(edit, now.cpMax, before.cpMax, length);
    if (start == now.cpMin && end == now.cpMax) return;
    // EM_SETSEL leaves the caret at its second position.
    const bool startMoved = now.cpMin != before.cpMin && now.cpMax == before.cpMax;
    if (startMoved) {
        SendMessageW(edit, EM_SETSEL, end, start);
    } else {
        SendMessageW(edit, EM_SETSEL, start, end);
    }
}

}  // namespace richedit_breaks
