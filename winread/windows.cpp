#include "winread/windows.h"

#include "winread/held.h"

namespace winread {

namespace {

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
    // TRUE keeps EnumWindows going; FALSE would end the list at this window.
    return TRUE;
}

}  // namespace

std::string AsciiOf(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring ClassOf(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, 256);
    return buffer;
}

Reading<std::wstring> TextOf(HWND window) {
    auto failed = [&](const char* message) {
        const DWORD error = GetLastError();
        if (!IsWindow(window)) return NotRead<std::wstring>(std::string("the window is gone (") + message + " failed)");
        return NotRead<std::wstring>(std::string("the window did not answer ") + message + " within 5 s (" +
                                     SystemError(error) + ")");
    };
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return failed("WM_GETTEXTLENGTH");
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             5000, &copied))
        return failed("WM_GETTEXT");
    text.resize(copied);
    return Got(std::move(text));
}

Reading<LRESULT> Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* name) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result))
        return Got(static_cast<LRESULT>(result));
    const DWORD error = GetLastError();
    if (!IsWindow(window)) return NotRead<LRESULT>(std::string("the window is gone (") + name + " failed)");
    return NotRead<LRESULT>(std::string("the window did not answer ") + name + " within 5 s (" + SystemError(error) + ")");
}

std::string QuotedText(HWND window) {
    const Reading<std::wstring> text = TextOf(window);
    return text ? "\"" + AsciiOf(*text.value) + "\"" : "(text unreadable: " + text.whyUnreadable + ")";
}

RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // For an owned popup GetParent returns the owner, so without the WS_CHILD test its rectangle
    // would lose its screen coordinates.
    HWND parent = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientRectOnScreen(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

WindowInfo ReadWindowTree(HWND root) {
    WindowInfo info;
    info.handle = root;
    info.className = ClassOf(root);
    info.text = TextOf(root).Get();
    info.rect = RectInParent(root);
    info.style = static_cast<LONG>(GetWindowLongPtrW(root, GWL_STYLE));
    info.visible = IsWindowVisible(root) != FALSE;
    info.enabled = IsWindowEnabled(root) != FALSE;
    for (HWND child : ChildrenOf(root)) info.children.push_back(ReadWindowTree(child));
    return info;
}

HWND FindDescendant(HWND root, const std::wstring& className, const std::wstring& text) {
    for (HWND child : ChildrenOf(root)) {
        if (ClassOf(child) == className && (text == L"*" || TextOf(child).value == text)) return child;
        if (HWND found = FindDescendant(child, className, text)) return found;
    }
    return nullptr;
}

HWND ChildOfClass(HWND parent, const wchar_t* className) {
    for (HWND child : ChildrenOf(parent)) {
        if (ClassOf(child) == className) return child;
    }
    return nullptr;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId, bool visibleOnly) {
    EnumState state{processId, visibleOnly, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&state));
    return state.windows;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs) return condition();
        Sleep(2);  // between two looks at the condition, which is the evidence
    }
    return true;
}

HWND FocusedWindow(HWND anyWindowOfThread) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set; on failure the zeroed hwndFocus comes back as
    // null.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(anyWindowOfThread, nullptr), &info);
    return info.hwndFocus;
}

}  // namespace winread
