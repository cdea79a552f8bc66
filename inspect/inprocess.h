// Facts read inside the inspected program's process by the reader library
// (reader/reader_dll.cpp), which the inspector carries as a resource, writes to a
// temporary file and lets the system load into the program through a window hook
// on the program's user-interface thread. Nothing of it is part of the program.
// Under Wine, another process gets no menu items (GetMenuItemInfoW fails), no
// description of a window's font (GDI objects are the process's own) and no icon
// through WM_GETICON. The reader also walks the accessible tree there, for where
// the platform cannot marshal it to another process.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "inspect/access_tree.h"

namespace inspect {

struct MenuItemLine {
    int level = 0;
    bool separator = false;
    std::wstring text;   // with the tab and the shortcut column
    std::wstring state;  // "enabled", "disabled", with ", checked"
};

struct InProcessFacts {
    bool read = false;
    std::string whyUnreadable;  // when not read
    std::vector<MenuItemLine> menu;  // depth first
    std::map<HWND, std::string> fonts;  // "face, height h, charset c" by window
    std::optional<bool> icon;            // a big or small icon is set
    AccessibleTree tree;                 // as read inside the program
};

// The reader library as a file of this run: tamarin-inspect-reader-<process id>.dll
// in the temporary folder. Made, it first clears the copies of earlier runs whose
// inspector no longer runs; gone, it deletes its own, waiting up to two seconds for
// the program to let go of it (destroy it after the program has ended).
class ReaderFile {
public:
    ReaderFile();
    ~ReaderFile();
    ReaderFile(const ReaderFile&) = delete;
    ReaderFile& operator=(const ReaderFile&) = delete;
    // Empty when it could not be written.
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

// What the platform still owes the program for the pointer, asked inside it: a leave
// (under Wine a control hears that the pointer left it only on a timer of the hover
// time, so until then it stays lit) or a hover (a button lights only when its hover
// comes, a millisecond or more after the move), or one the platform has posted and
// the program has yet to take.
enum class PointerNotice { kNone, kLeave, kHover, kPosted };

// The reader library, hooked into the program's user-interface thread for each
// question, to ask what notice of the pointer the platform still owes it. Not
// asked, and said why, for a program of another processor architecture (the reader
// cannot be loaded into it) or when the reader could not be written.
class PointerWatch {
public:
    PointerWatch(HANDLE process, HWND window, const ReaderFile& reader);
    ~PointerWatch();
    PointerWatch(const PointerWatch&) = delete;
    PointerWatch& operator=(const PointerWatch&) = delete;
    bool Asked() const { return hook_ != nullptr; }
    const std::string& WhyNotAsked() const { return whyNot_; }
    // Throws std::runtime_error when the program does not answer.
    PointerNotice Owed() const;
    // Waits until nothing is owed (at once when not asked); throws when something
    // still is after limitMs. True when something was owed.
    bool WaitUntilNothingOwed(DWORD limitMs) const;

private:
    HWND window_;
    DWORD thread_;
    HMODULE library_ = nullptr;
    HOOKPROC hook_ = nullptr;
    UINT request_;
    std::string whyNot_;
};

InProcessFacts ReadInProcess(HANDLE process, HWND window, const ReaderFile& reader);

}  // namespace inspect
