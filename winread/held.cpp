/*
 * Words system errors and builds holders that pair an obtained object with the call that releases
 * it. A maker checks its result before it builds the holder, so a failed call throws with nothing
 * to release. ThrowIfNull reads the thread's last error itself and therefore has to follow the
 * failed call directly.
 */
#include "winread/held.h"

#include <cstdio>
#include <stdexcept>

namespace winread {

namespace {

// The system's text for a message number, without its line end: in English, as the
// rest of a report is, where the system has it so, else in the user's language.
std::string MessageText(DWORD code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer, which LocalFree returns below. Inserts are ignored because
    // no arguments are supplied for placeholders such as %1.
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (!length) length = FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = length && text ? std::wstring(text, length) : std::wstring();
    if (text) LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ')) wide.pop_back();
    if (wide.empty()) return "the system has no text for it";
    // The first call measures and the second writes; with an explicit length no terminating null
    // is counted.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace

std::string SystemError(DWORD code) { return "error " + std::to_string(code) + " (" + MessageText(code) + ")"; }

std::string ResultText(HRESULT result) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lx", static_cast<unsigned long>(result));
    return std::string(number) + " (" + MessageText(static_cast<DWORD>(result)) + ")";
}

void ThrowIfNull(const void* object, const char* made) {
    if (!object) throw std::runtime_error(std::string(made) + " failed (" + SystemError(GetLastError()) + ")");
}

// The release captures the window because ReleaseDC needs it along with the DC.
Held<HDC> ClientDc(HWND window) {
    HDC dc = GetDC(window);
    ThrowIfNull(dc, "GetDC");
    return Held<HDC>(dc, [window](HDC held) { ReleaseDC(window, held); });
}

Held<HDC> WindowDc(HWND window) {
    HDC dc = GetWindowDC(window);
    ThrowIfNull(dc, "GetWindowDC");
    return Held<HDC>(dc, [window](HDC held) { ReleaseDC(window, held); });
}

Held<HDC> MemoryDc(HDC like) {
    HDC dc = CreateCompatibleDC(like);
    ThrowIfNull(dc, "CreateCompatibleDC");
    return Held<HDC>(dc, [](HDC held) { DeleteDC(held); });
}

// The holder keeps the object that was selected before, not the new one. It must go before the new
// object or the DC is deleted.
Held<HGDIOBJ> Selected(HDC dc, HGDIOBJ object) {
    HGDIOBJ before = SelectObject(dc, object);
    if (!before || before == HGDI_ERROR) throw std::runtime_error("SelectObject failed");
    return Held<HGDIOBJ>(before, [dc](HGDIOBJ held) { SelectObject(dc, held); });
}

Held<HANDLE> KernelHandle(HANDLE handle, const char* made) {
    // CreateFileW reports failure with this value, other calls with null; folding them together
    // lets one check serve both.
    if (handle == INVALID_HANDLE_VALUE) handle = nullptr;
    ThrowIfNull(handle, made);
    return Held<HANDLE>(handle, [](HANDLE held) { CloseHandle(held); });
}

// The held true merely marks the holder as filled, since Held releases nothing equal to T{}.
// S_FALSE, COM already started on this thread, passes the check and still needs its own
// CoUninitialize, on the same thread.
Held<bool> StartCom() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(result)) throw std::runtime_error("COM cannot be started: CoInitializeEx gave " + ResultText(result));
    return Held<bool>(true, [](bool) { CoUninitialize(); });
}

}  // namespace winread
