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

// The reader library loaded into this process, for the hook that puts it into the
// program; not loaded, and said why, for a program of another processor architecture
// or a reader file that could not be written or loaded.
class ReaderLibrary {
public:
    ReaderLibrary(HANDLE process, const ReaderFile& file);
    ~ReaderLibrary();
    ReaderLibrary(const ReaderLibrary&) = delete;
    ReaderLibrary& operator=(const ReaderLibrary&) = delete;
    bool Loaded() const { return hook_ != nullptr; }
    const std::string& WhyNot() const { return whyNot_; }

    struct Answer {
        bool sent = false;
        DWORD_PTR result = 0;
        DWORD error = 0;  // when not sent
    };
    // Sends the message with the reader hooked into the window's thread for this call
    // alone: while a hook is set, each message sent inside that thread asks the
    // platform's server for the hook chain. Throws std::runtime_error when the hook
    // cannot be set.
    Answer Ask(HWND window, UINT message, WPARAM wParam, DWORD timeoutMs) const;

private:
    HMODULE module_ = nullptr;
    HOOKPROC hook_ = nullptr;
    std::string whyNot_;
};

// The program asked, through the reader library, what notice of the pointer the
// platform still owes it.
class PointerWatch {
public:
    PointerWatch(HANDLE process, HWND window, const ReaderFile& file);
    bool Asked() const { return library_.Loaded(); }
    const std::string& WhyNotAsked() const { return library_.WhyNot(); }
    // Throws std::runtime_error when the program does not answer.
    PointerNotice Owed() const;
    // Waits until nothing is owed (at once when not asked); throws when something
    // still is after limitMs. True when something was owed.
    bool WaitUntilNothingOwed(DWORD limitMs) const;

private:
    HWND window_;
    UINT request_;
    ReaderLibrary library_;
};

InProcessFacts ReadInProcess(HANDLE process, HWND window, const ReaderFile& file);

}  // namespace inspect
