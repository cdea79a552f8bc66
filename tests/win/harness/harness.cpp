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

struct EnumState {
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<EnumState*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == state->processId && (!state->visibleOnly || IsWindowVisible(window))) {
        state->windows.push_back(window);
    }
    return TRUE;
}

INPUT KeyInput(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (vk) {
        case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
        case VK_PRIOR: case VK_NEXT: case VK_INSERT: case VK_DELETE:
            input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
            break;
        default:
            break;
    }
    return input;
}

void Send(INPUT input) {
    SendInput(1, &input, sizeof input);
}

void MouseAt(HWND window, POINT client, DWORD flags) {
    ClientToScreen(window, &client);
    SetCursorPos(client.x, client.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    Send(input);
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

std::wstring ClassOf(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, 256);
    return buffer;
}

std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    HWND parent = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

WindowInfo ReadWindowTree(HWND root) {
    WindowInfo info;
    info.handle = root;
    info.className = ClassOf(root);
    info.text = TextOf(root);
    info.rect = RectInParent(root);
    info.style = static_cast<LONG>(GetWindowLongPtrW(root, GWL_STYLE));
    info.visible = IsWindowVisible(root) != FALSE;
    info.enabled = IsWindowEnabled(root) != FALSE;
    for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        info.children.push_back(ReadWindowTree(child));
    }
    return info;
}

HWND FindDescendant(HWND root, const std::wstring& className, const std::wstring& text) {
    for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == className && (text == L"*" || TextOf(child) == text)) return child;
        if (HWND found = FindDescendant(child, className, text)) return found;
    }
    return nullptr;
}

Process::Process(const std::wstring& exe, const std::wstring& arguments, int showState) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showState >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showState);
    }
    std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_)) {
        char message[512];
        std::snprintf(message, sizeof message, "cannot start %ls (error %lu)", exe.c_str(), GetLastError());
        throw std::runtime_error(message);
    }
    WaitForInputIdle(info_.hProcess, 10000);
}

Process::~Process() {
    if (Running()) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

bool Process::Running() const {
    return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> Process::TopLevelWindows(bool visibleOnly) const {
    EnumState state{info_.dwProcessId, visibleOnly, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&state));
    return state.windows;
}

HWND Process::WaitForTopLevel(const std::wstring& className, const std::wstring& text, DWORD timeoutMs) const {
    DWORD start = GetTickCount();
    do {
        for (HWND window : TopLevelWindows()) {
            if ((className.empty() || ClassOf(window) == className) && (text == L"*" || TextOf(window) == text)) {
                return window;
            }
        }
        if (!Running()) return nullptr;
        Sleep(20);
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

RemoteBuffer::RemoteBuffer(HANDLE process, size_t size)
    : process_(process),
      address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
    if (!address_) throw std::runtime_error("VirtualAllocEx failed");
}

RemoteBuffer::~RemoteBuffer() {
    VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

void RemoteBuffer::Write(const void* data, size_t size, size_t offset) {
    SIZE_T written = 0;
    if (!WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &written) ||
        written != size) {
        throw std::runtime_error("WriteProcessMemory failed");
    }
}

void RemoteBuffer::Read(void* data, size_t size, size_t offset) const {
    SIZE_T read = 0;
    if (!ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &read) ||
        read != size) {
        throw std::runtime_error("ReadProcessMemory failed");
    }
}

void BringToFront(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    SetForegroundWindow(top);
    SetActiveWindow(top);
}

void KeyDown(WORD vk) { Send(KeyInput(vk, false)); }
void KeyUp(WORD vk) { Send(KeyInput(vk, true)); }

void PressKey(WORD vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void PressChord(std::initializer_list<WORD> keys) {
    for (WORD vk : keys) KeyDown(vk);
    for (auto it = keys.end(); it != keys.begin();) KeyUp(*--it);
}

void TypeText(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        Send(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        Send(input);
    }
}

void MouseDown(HWND window, POINT client) { MouseAt(window, client, MOUSEEVENTF_LEFTDOWN); }
void MouseUp(HWND window, POINT client) { MouseAt(window, client, MOUSEEVENTF_LEFTUP); }

void Click(HWND window, POINT client, bool right) {
    MouseAt(window, client, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    MouseAt(window, client, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

void Settle(HANDLE process, DWORD extraMs) {
    Sleep(extraMs);
    WaitForInputIdle(process, 2000);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs) return condition();
        Sleep(20);
    }
    return true;
}

HWND FocusedWindow(HWND anyWindowOfThread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(anyWindowOfThread, nullptr), &info);
    return info.hwndFocus;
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
