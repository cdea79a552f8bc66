// What the inspector and its reader library (reader/reader_dll.cpp, inside the inspected
// program) say to each other: two registered messages, sent to a window of the
// program while the reader is hooked into its thread, and the shared memory the
// reader writes its findings into.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace inspect::reader {

// wParam: the inspector's process id; the findings go to SharedMemoryName(it).
constexpr wchar_t kReadMessage[] = L"tamarin-inspect read";
// The answer, as the sent message's result: one of PointerAnswer.
constexpr wchar_t kPointerMessage[] = L"tamarin-inspect pointer";
constexpr size_t kSharedBytes = 256 * 1024;

// What the platform still owes the window it tracks for the pointer. 0 is no answer:
// the window's own result for a message it does not know.
enum PointerAnswer : LRESULT { kNothingOwed = 1, kLeaveOwed = 2, kHoverOwed = 3, kNoticePosted = 4 };

inline std::wstring SharedMemoryName(DWORD inspectorId) {
    return L"Local\\tamarin-inspect-" + std::to_wstring(inspectorId);
}

}  // namespace inspect::reader
