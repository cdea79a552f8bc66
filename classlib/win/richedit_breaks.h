// The rich edit of the first version keeps each paragraph break as the two
// characters CR LF. Under Wine its caret steps into the gap between them (Left or
// Right by one character, a selection drawn to or from there); text typed in that
// gap splits the break, and the next deletion makes the control copy a negative
// length and overwrite the process's heap. This keeps both ends of the selection
// off such a gap, moving each in the direction it was going.
#pragma once

#include <windows.h>
#include <richedit.h>

namespace richedit_breaks {

// Whether this message can move the caret or the selection's anchor.
bool MayMoveSelection(UINT message, WPARAM wParam);

CHARRANGE Selection(HWND edit);

// True when position lies between the CR and the LF of a paragraph break.
bool InsideBreak(HWND edit, LONG position);

// After a message that may have moved the selection away from before: takes each
// end that now sits inside a break one character further the way it moved (an end
// that did not move goes forward), and each end past the text back to its end.
// The caret stays at the end that moved.
void KeepSelectionOffBreaks(HWND edit, const CHARRANGE& before);

}  // namespace richedit_breaks
