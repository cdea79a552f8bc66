#include "tests/win/harness/harness.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace harness {

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t buffer[32768];
    DWORD n = GetEnvironmentVariableW(name, buffer, 32768);
    return n && n < 32768 ? std::wstring(buffer, n) : std::wstring();
}

// A Unix path handed in by the test script reaches us through drive Z:.
std::wstring FromUnixPath(std::wstring path) {
    if (!path.empty() && path[0] == L'/') {
        for (auto& c : path) if (c == L'/') c = L'\\';
        path = L"Z:" + path;
    }
    return path;
}

}  // namespace

std::wstring BuildPath(const std::wstring& relative) {
    std::wstring root = Env(L"TAMARIN_WIN_BUILD");
    if (root.empty()) {
#ifdef TAMARIN_WIN_BUILD_DIR
        root = TAMARIN_WIN_BUILD_DIR;
#endif
    }
    root = FromUnixPath(root);
    if (!root.empty() && root.back() != L'\\') root += L'\\';
    std::wstring rel = relative;
    for (auto& c : rel) if (c == L'/') c = L'\\';
    return root + rel;
}

void RunningProgram::SetUp() {
    window_ = program_.WaitForMainWindow();
    ASSERT_NE(nullptr, window_);
    BringToFront(window_);
    Settle(program_.Handle(), 300);
}

void RunningProgram::TearDown() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    DWORD code = 99;
    EXPECT_TRUE(program_.WaitForExit(10000, &code));
    EXPECT_EQ(0u, code);
}

std::wstring DialogText(HWND dialog) {
    HWND text = GetDlgItem(dialog, 0xFFFF);
    return text ? TextOf(text) : std::wstring();
}

void CloseDialog(HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

std::wstring Screenshot(const std::wstring& name) {
    std::wstring folder = FromUnixPath(Env(L"TAMARIN_ARTIFACTS"));
    if (folder.empty()) folder = L".";
    std::wstring path = folder + L"\\" + name + L".bmp";
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DWORD stride = ((width * 3 + 3) / 4) * 4, imageSize = stride * height;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageSize;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (out != INVALID_HANDLE_VALUE) {
        WriteFile(out, &file, sizeof file, &written, nullptr);
        WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr);
        WriteFile(out, bits, imageSize, &written, nullptr);
        CloseHandle(out);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return path;
}

}  // namespace harness
