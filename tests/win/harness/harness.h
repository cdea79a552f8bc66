// End-to-end driver for Tamarin1 under Wine: starts the program, finds its windows,
// reads the window tree (also the content of common controls, through buffers in the
// program's own memory), sends keyboard and mouse input, and collects the exit code.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace harness {

// Where the executables under test lie: the x86-64 build tree.
std::wstring BuildPath(const std::wstring& relative);
inline std::wstring TamarinExe() { return BuildPath(L"Tamarin1.exe"); }

struct WindowInfo {
    HWND handle = nullptr;
    std::wstring className;
    std::wstring text;
    RECT rect{};        // in the parent's client coordinates (screen for top-level windows)
    LONG style = 0;
    bool visible = false;
    bool enabled = false;
    std::vector<WindowInfo> children;
};

std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);
RECT RectInParent(HWND window);
WindowInfo ReadWindowTree(HWND root);
// Depth-first search of the direct and indirect children.
HWND FindDescendant(HWND root, const std::wstring& className, const std::wstring& text = L"*");

class Process {
public:
    // showState < 0: no STARTF_USESHOWWINDOW.
    explicit Process(const std::wstring& exe, const std::wstring& arguments = L"", int showState = -1);
    ~Process();  // kills the program if it still runs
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
    PROCESS_INFORMATION info_{};
};

// A block of memory inside another process, for messages that pass pointers.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    void* Address() const { return address_; }
    void Write(const void* data, size_t size, size_t offset = 0);
    void Read(void* data, size_t size, size_t offset = 0) const;

private:
    HANDLE process_;
    void* address_;
};

// Keyboard and mouse input through the system's input queue (SendInput), after
// bringing the target's top-level window to the front.
void BringToFront(HWND window);
void KeyDown(WORD vk);
void KeyUp(WORD vk);
void PressKey(WORD vk);                          // down and up
void PressChord(std::initializer_list<WORD> keys); // all down in order, up in reverse
void TypeText(const std::wstring& text);
void Click(HWND window, POINT client, bool right = false);
void MouseDown(HWND window, POINT client);
void MouseUp(HWND window, POINT client);
// Lets the target handle what was sent: waits until its input queue is idle.
void Settle(HANDLE process, DWORD extraMs = 50);

// Polls until the condition holds, for at most the given time: input is handled
// asynchronously, and a loaded machine may take its time.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 2000);
// The window with the keyboard focus in the thread that owns the given window.
HWND FocusedWindow(HWND anyWindowOfThread);

// A test that runs Tamarin1: its main window in front at the start; at the end the
// window is closed as a user would and the program must end with code 0.
class RunningProgram : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Process program_{TamarinExe()};
    HWND window_ = nullptr;
};

// The message-box text (the static control of a #32770 dialog).
std::wstring DialogText(HWND dialog);
void CloseDialog(HWND dialog);

// Saves the screen as a PNG under the artifacts folder; returns the path.
std::wstring Screenshot(const std::wstring& name);

}  // namespace harness
