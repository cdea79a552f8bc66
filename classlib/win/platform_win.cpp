/*
 * Answers the portable core's questions about screen, fonts, form resources and date controls with
 * Windows calls. A single object does this, installed through SetPlatform, and it keeps no fields
 * of its own.
 */
#include "classlib/win/platform_win.h"

#include <windows.h>
#include <commctrl.h>

#include "classlib/graphics.h"
#include "classlib/platform.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/wintext.h"

namespace {

class WindowsPlatform : public Platform {
public:
    // Every font asks when it is made. The screen's logical resolution is fixed for
    // the session, and each question is a call into the window system.
    int ScreenPixelsPerInch() override {
        static const int ppi = [] {
            HDC screen = GetDC(nullptr);
            const int logical = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
            return logical;
        }();
        return ppi;
    }

    int TextHeightOfZero(const TFont& font) override {
        HDC screen = GetDC(nullptr);
        // The previous font is selected back before the context is released, so the shared screen
        // context is not left holding this font.
        HGDIOBJ old = SelectObject(screen, FontHandle(font));
        SIZE size{};
        GetTextExtentPoint32W(screen, L"0", 1, &size);
        SelectObject(screen, old);
        ReleaseDC(nullptr, screen);
        return size.cy;
    }

    std::optional<std::vector<uint8_t>> FindFormResource(const std::string& className) override {
        std::wstring name = AnsiToWin(className);
        // The null module means the resources of the running executable; a class without a
        // resource there gives nullopt.
        HRSRC resource = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10));
        if (!resource) return std::nullopt;
        HGLOBAL loaded = LoadResource(nullptr, resource);
        const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
        DWORD size = SizeofResource(nullptr, resource);
        if (!bytes) return std::nullopt;
        // Copies the bytes, so the caller owns its data independently of the loaded resource.
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    bool RegisterDateClasses() override { return InitCommonControlClasses(ICC_DATE_CLASSES); }
};

}  // namespace

void InstallWindowsPlatform() {
    // Static because the core is given its address, which must stay valid after this function
    // returns.
    static WindowsPlatform platform;
    SetPlatform(&platform);
}
