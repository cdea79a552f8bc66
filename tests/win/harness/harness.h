// End-to-end driver for Tamarin1 under Wine: where the executables lie, the fixture
// that runs the program, screenshots. Reading windows and sending input is the
// shared window reader's (winread/), brought into this namespace.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "winread/input.h"
#include "winread/process.h"
#include "winread/remote.h"
#include "winread/windows.h"

namespace harness {

// Where the executables under test lie: the build tree this test was built in (i686 or x86_64).
std::wstring BuildPath(const std::wstring& relative);
inline std::wstring TamarinExe() { return BuildPath(L"Tamarin1.exe"); }

using winread::ChildrenOf;
using winread::ClassOf;
using winread::FindDescendant;
using winread::ReadWindowTree;
using winread::RectInParent;
using winread::WindowInfo;

using winread::Process;
using winread::RemoteBuffer;

using winread::BringToFront;
using winread::Click;
using winread::KeyDown;
using winread::KeyUp;
using winread::MouseDown;
using winread::MouseUp;
using winread::PressChord;
using winread::PressKey;
using winread::Settle;
using winread::TypeText;

using winread::FocusedWindow;
using winread::WaitUntil;

// The window's text and the clipboard's: one that cannot be read throws, naming
// why, and so fails the test instead of comparing an empty text.
inline std::wstring TextOf(HWND window) { return winread::TextOf(window).Get(); }
inline std::wstring ClipboardText() { return winread::ClipboardText().Get(); }

// A test that runs Tamarin1: its main window in front at the start; at the end the
// window is closed as a user would and the program must end with code 0.
class RunningProgram : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Process program_{TamarinExe()};
    HWND window_ = nullptr;
};

struct InspectorRun {
    DWORD exitCode = 0;
    DWORD processId = 0;
    std::string output;
};

// Runs this tree's tamarin-inspect.exe with its standard output in a file; a run
// that takes longer than the timeout is ended (exit code kInspectorKilled).
constexpr DWORD kInspectorKilled = 999;
// inspector: another tamarin-inspect.exe (that of the other tree, say).
InspectorRun RunInspector(const std::wstring& arguments, DWORD timeoutMs = 120000, const std::wstring& inspector = {});
// Where the executables of the other architecture's tree lie (x86_64 beside i686);
// that tree is built before this one's tests run (scripts/build.sh builds all first).
std::wstring OtherTreePath(const std::wstring& relative);

// The message-box text (the static control of a #32770 dialog).
std::wstring DialogText(HWND dialog);
void CloseDialog(HWND dialog);

// Writes 32-bit pixels (top row first, 0x00RRGGBB) as a BMP file; false when it
// could not be written.
bool WriteBitmapFile(const std::wstring& path, int width, int height, const std::vector<uint32_t>& pixels);

// Saves the screen as a BMP under the artifacts folder (TAMARIN_ARTIFACTS, else the
// current folder); returns its path, or an empty string after printing why when the
// screen could not be read, came out one colour, or could not be written.
std::wstring Screenshot(const std::wstring& name);

}  // namespace harness
