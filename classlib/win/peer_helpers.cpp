/*
 * Small services shared by control peers: registering common-control classes, detaching the input
 * method on focus changes, running click handlers and reading scroll notifications. Class
 * registration and the input-method checks keep their results in function statics, so repeated
 * calls are cheap.
 */
#include "classlib/win/peer_helpers.h"

#include <commctrl.h>

#include "classlib/controls.h"

// Remembers granted groups as bits, so a request returns early only if all its groups are already
// there. A refused request is not recorded and is tried again next time.
bool InitCommonControlClasses(DWORD classes) {
    static DWORD registered = 0;
    if ((registered & classes) == classes) return true;
    INITCOMMONCONTROLSEX request{sizeof request, classes};
    if (!InitCommonControlsEx(&request)) return false;
    registered |= classes;
    return true;
}

namespace {

bool ImeDisabledOnFocus() {
    static const bool disabled = [] {
        OSVERSIONINFOW version{};
        version.dwOSVersionInfoSize = sizeof version;
        GetVersionExW(&version);
        return GetSystemMetrics(SM_DBCSENABLED) != 0 && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    }();
    return disabled;
}

}  // namespace

// Takes the input context away from the window while it has the focus.
void ApplyImeOnFocusChange(HWND window, UINT message) {
    if (!ImeDisabledOnFocus() || (message != WM_SETFOCUS && message != WM_KILLFOCUS)) return;
    using AssociateContext = void* (WINAPI*)(HWND, void*);
    // Looked up at run time and once per process; without the library or the function the pointer
    // stays null and focus changes do nothing.
    static const auto associate = [] {
        HMODULE imm = LoadLibraryW(L"imm32.dll");
        return imm ? reinterpret_cast<AssociateContext>(
                         reinterpret_cast<void*>(GetProcAddress(imm, "ImmAssociateContext")))
                   : nullptr;
    }();
    if (!associate) return;
    static const wchar_t kSaved[] = L"TamarinSavedInputContext";
    if (message == WM_SETFOCUS) {
        // Associating null returns the previous context, which is kept as a property of the window
        // itself so that losing the focus can put it back.
        SetPropW(window, kSaved, associate(window, nullptr));
    } else {
        associate(window, GetPropW(window, kSaved));
        RemovePropW(window, kSaved);
    }
}

void RunOnClick(TControl& control) {
    if (control.OnClick()) control.OnClick()(&control);
}

bool ScrollRequestOf(WORD code, ScrollRequest& request) {
    switch (code) {
        case SB_LINEUP: request = ScrollRequest::LineBack; return true;
        case SB_LINEDOWN: request = ScrollRequest::LineForward; return true;
        case SB_PAGEUP: request = ScrollRequest::PageBack; return true;
        case SB_PAGEDOWN: request = ScrollRequest::PageForward; return true;
        case SB_TOP: request = ScrollRequest::ToStart; return true;
        case SB_BOTTOM: request = ScrollRequest::ToEnd; return true;
        case SB_THUMBPOSITION: request = ScrollRequest::ThumbReleased; return true;
        default: return false;
    }
}

int ThumbTrackPosition(HWND window, int bar) {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(window, bar, &info);
    // The message's 16-bit copy would turn position 70000 into 4464. If the query fails, the
    // result is 0.
    return info.nTrackPos;
}
