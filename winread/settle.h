// Waiting until a program has caught up with what was done to it: the input given
// to it handled and what that invalidated painted.
#pragma once

#include <windows.h>

namespace winread {

constexpr DWORD kSettleLimitMs = 5000;

// Waits until every user-interface thread of the program (the threads of its visible
// top-level windows) has taken all input from its queue and handled it, and none of
// its visible windows waits for a paint. The evidence: a paint is only handed out
// when a thread's queue holds no input and no posted message, so a one-pixel mark
// invalidated on an uncovered spot of each thread's top-level window (or of a child,
// where children cover it all) is painted only after the input before it. Then what
// still waits for a paint is painted at once, as the program would as it goes idle
// (RedrawWindow with RDW_UPDATENOW: one call for a window and all its children, where
// asking each child takes a call for each), and a message sent to each thread comes
// back (for a thread whose windows show no client area, minimised say, that round trip
// alone). Throws std::runtime_error, naming the window that still waits (or the thread
// that does not answer or paint), when that does not hold within limitMs, and when the
// program shows no window to settle on. What a program does later on a timer of its
// own (a caret, a search text that expires) is not waited for.
void Settle(HANDLE process, DWORD limitMs = kSettleLimitMs);

}  // namespace winread
