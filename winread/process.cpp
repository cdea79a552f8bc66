#include "winread/process.h"

#include <stdexcept>

#include "winread/held.h"
#include "winread/windows.h"

namespace winread {

namespace {

// Every program started here belongs to one job that ends with this process: a test or
// an inspector that crashes takes its program with it, instead of leaving it running
// with the test runner's output pipe open.
HANDLE ProgramsJob() {
    static const HANDLE job = [] {
        HANDLE created = CreateJobObjectW(nullptr, nullptr);
        if (!created) return created;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(created);
            return HANDLE{};
        }
        return created;
    }();
    return job;
}

}  // namespace

Process::Process(const std::wstring& exe, const std::wstring& arguments, int showState) : startedHere_(true) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showState >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showState);
    }
    std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    // Under Wine on a loaded machine the server now and then refuses a start with
    // ERROR_INTERNAL_ERROR; that one failure is tried once more after a pause.
    // Started suspended, so that it is in the job before it can start programs of its own.
    bool started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                  nullptr, &startup, &info_);
    DWORD error = started ? 0 : GetLastError();
    if (!started && error == ERROR_INTERNAL_ERROR) {
        Sleep(500);  // the server's refusal passes with time; nothing to wait on
        started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                 nullptr, &startup, &info_);
        error = started ? 0 : GetLastError();
    }
    if (!started) throw std::runtime_error("cannot start " + AsciiOf(exe) + ": " + SystemError(error));
    // Without a job the program runs as before; only the clean-up after a crash is lost.
    if (HANDLE job = ProgramsJob()) AssignProcessToJobObject(job, info_.hProcess);
    ResumeThread(info_.hThread);
    WaitForInputIdle(info_.hProcess, 10000);  // the start-up; Settle needs a window, which comes later
}

Process Process::Attach(DWORD processId) {
    Process process;
    process.info_.dwProcessId = processId;
    process.info_.hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_READ |
                                             PROCESS_VM_WRITE | SYNCHRONIZE,
                                         FALSE, processId);
    if (!process.info_.hProcess)
        throw std::runtime_error("cannot open process " + std::to_string(processId) + ": " + SystemError(GetLastError()));
    return process;
}

Process::Process(Process&& other) noexcept : info_(other.info_), startedHere_(other.startedHere_) {
    other.info_ = PROCESS_INFORMATION{};
    other.startedHere_ = false;
}

Process::~Process() {
    if (startedHere_ && Running()) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    if (info_.hThread) CloseHandle(info_.hThread);
    if (info_.hProcess) CloseHandle(info_.hProcess);
}

bool Process::Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> Process::TopLevelWindows(bool visibleOnly) const {
    return TopLevelWindowsOf(info_.dwProcessId, visibleOnly);
}

HWND Process::WaitForTopLevel(const std::wstring& className, const std::wstring& text, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    do {
        for (HWND window : TopLevelWindows()) {
            if ((className.empty() || ClassOf(window) == className) && (text == L"*" || TextOf(window).value == text)) {
                return window;
            }
        }
        if (!Running()) return nullptr;
        Sleep(2);  // between two looks for the window
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND Process::WaitForMainWindow(DWORD timeoutMs) const {
    return WaitForTopLevel(L"", L"Form1", timeoutMs);
}

HWND Process::WaitForDialog(DWORD timeoutMs) const {
    return WaitForTopLevel(L"#32770", L"*", timeoutMs);
}

bool Process::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    if (exitCode) *exitCode = code;
    return true;
}

Reading<std::wstring> ImagePathOf(HANDLE process) {
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    if (!QueryFullProcessImageNameW(process, 0, path, &size))
        return NotRead<std::wstring>("QueryFullProcessImageNameW failed (" + SystemError(GetLastError()) + ")");
    return Got(std::wstring(path, size));
}

}  // namespace winread
