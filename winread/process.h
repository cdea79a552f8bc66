// A program under observation: started here or attached to, with its top-level
// windows and its exit code.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "winread/reading.h"

namespace winread {

class Process {
public:
    // Starts the program; showState < 0: no STARTF_USESHOWWINDOW. Throws
    // std::runtime_error when it cannot be started.
    explicit Process(const std::wstring& exe, const std::wstring& arguments = L"", int showState = -1);
    // Attaches to a running process with the rights to read and write its memory.
    static Process Attach(DWORD processId);
    ~Process();  // a program started here is killed if it still runs
    Process(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    std::vector<HWND> TopLevelWindows(bool visibleOnly = true) const;
    HWND WaitForTopLevel(const std::wstring& className, const std::wstring& text, DWORD timeoutMs = 15000) const;
    HWND WaitForMainWindow(DWORD timeoutMs = 15000) const;  // the visible window captioned "Form1"
    HWND WaitForDialog(DWORD timeoutMs = 15000) const;      // a message box (#32770)
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode) const;
    bool Running() const;

private:
    Process() = default;
    PROCESS_INFORMATION info_{};
    bool startedHere_ = false;
};

// The full path of a process's executable image, or why it cannot be had.
Reading<std::wstring> ImagePathOf(HANDLE process);

}  // namespace winread
