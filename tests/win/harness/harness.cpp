#include "tests/win/harness/harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "winread/capture.h"
#include "winread/held.h"

namespace harness {

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t buffer[32768];
    DWORD n = GetEnvironmentVariableW(name, buffer, 32768);
    // On success n leaves out the terminator; for a buffer too small it is the size needed. An
    // unset, empty or overlong variable therefore gives an empty string.
    return n && n < 32768 ? std::wstring(buffer, n) : std::wstring();
}

// A Unix path handed in by the test script reaches us through drive Z:.
std::wstring FromUnixPath(std::wstring path) {
    // "/srv/build" becomes "Z:\srv\build"; a path that doesn't start with a slash is returned
    // unchanged.
    if (!path.empty() && path[0] == L'/') {
        for (auto& c : path) if (c == L'/') c = L'\\';
        path = L"Z:" + path;
    }
    return path;
}

}  // namespace

std::wstring BuildPath(const std::wstring& relative) {
    // The environment variable wins over the folder compiled in. With neither, the result stays
    // relative to the current folder.
    std::wstring root = Env(L"TAMARIN_WIN_BUILD");
    if (root.empty()) {
#ifdef TAMARIN_WIN_BUILD_DIR
        root = TAMARIN_WIN_BUILD_DIR;
#endif
    }
    root = FromUnixPath(root);
    // An empty root gets no backslash, since a leading one would point at the root of the current
    // drive.
    if (!root.empty() && root.back() != L'\\') root += L'\\';
    std::wstring rel = relative;
    for (auto& c : rel) if (c == L'/') c = L'\\';
    return root + rel;
}

void RunningProgram::SetUp() {
    window_ = program_.WaitForMainWindow();
    ASSERT_NE(nullptr, window_);
    BringToFront(window_);
    Settle(program_.Handle());
}

void RunningProgram::TearDown() {
    // Posted rather than sent, so the test doesn't block while the program closes; the wait below
    // sets the limit.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    // Starts at a value other than 0, so an exit code that was never filled in can't pass for
    // success.
    DWORD code = 99;
    EXPECT_TRUE(program_.WaitForExit(10000, &code));
    EXPECT_EQ(0u, code);
}

std::wstring DialogText(HWND dialog) {
    HWND text = GetDlgItem(dialog, 0xFFFF);
    return text ? TextOf(text) : std::wstring();
}

void CloseDialog(HWND dialog) {
    // Returns before the dialog has handled the message; a caller that needs it gone must wait for
    // that.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

bool WriteBitmapFile(const std::wstring& path, int width, int height, const std::vector<uint32_t>& pixels) {
    // The count must match exactly, or the write below would run past the vector or leave the
    // picture short. Nothing has been created or overwritten yet at this point.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return false;
    BITMAPINFOHEADER header{sizeof header, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};  // top row first
    const DWORD bytes = static_cast<DWORD>(pixels.size() * sizeof(uint32_t));
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers of 14 and 40 bytes, so at 54. A 2x2 picture has 16 bytes
    // of pixels and a file size of 70.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + bytes;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) && written == sizeof file &&
                    WriteFile(out, &header, sizeof header, &written, nullptr) && written == sizeof header &&
                    WriteFile(out, pixels.data(), bytes, &written, nullptr) && written == bytes;
    // CloseHandle stands first so that the file is closed even when a write failed.
    return CloseHandle(out) && ok;
}

std::wstring Screenshot(const std::wstring& name) {
    std::wstring folder = FromUnixPath(Env(L"TAMARIN_ARTIFACTS"));
    if (folder.empty()) folder = L".";
    const std::wstring path = folder + L"\\" + name + L".bmp";
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    try {
        const winread::Picture picture = winread::CaptureScreen(screen);
        if (!WriteBitmapFile(path, picture.width, picture.height, picture.pixels))
            throw std::runtime_error("the file could not be written (error " + std::to_string(GetLastError()) + ")");
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "screenshot %ls: %s\n", path.c_str(), e.what());
        return std::wstring();
    }
    return path;
}

std::wstring OtherTreePath(const std::wstring& relative) {
    std::wstring root = FromUnixPath(TAMARIN_OTHER_TREE_DIR);
    if (!root.empty() && root.back() != L'\\') root += L'\\';
    std::wstring rel = relative;
    for (auto& c : rel) if (c == L'/') c = L'\\';
    return root + rel;
}

InspectorRun RunInspector(const std::wstring& arguments, DWORD timeoutMs, const std::wstring& inspector) {
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"ins", 0, path);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    winread::Held<HANDLE> file = winread::KernelHandle(
        CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY, nullptr),
        "CreateFileW (the inspector's output)");
    HANDLE output = file.Get();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    const std::wstring exe = inspector.empty() ? BuildPath(L"tamarin-inspect.exe") : inspector;
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        throw std::runtime_error("cannot start " + winread::AsciiOf(exe) + ": " + winread::SystemError(GetLastError()));
    }
    const winread::Held<HANDLE> thread = winread::KernelHandle(info.hThread, "CreateProcessW");
    const winread::Held<HANDLE> process = winread::KernelHandle(info.hProcess, "CreateProcessW");
    InspectorRun run;
    run.processId = info.dwProcessId;
    if (WaitForSingleObject(process.Get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), kInspectorKilled);
        WaitForSingleObject(process.Get(), 5000);
    }
    GetExitCodeProcess(process.Get(), &run.exitCode);
    SetFilePointer(output, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(output, buffer, sizeof buffer, &read, nullptr) && read > 0) run.output.append(buffer, read);
    file.Reset();  // closed before it is deleted
    DeleteFileW(path);
    return run;
}

}  // namespace harness
