// Runs inside a program that carries the same resources and exports as
// Tamarin1.exe: the manifest binds common controls 6, MAINICON loads as a
// 32 x 32 icon, TFORM1 is found by the class name, the exports resolve.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

#include "winread/held.h"

struct TForm1;
extern "C" TForm1* Form1;
extern "C" void Unit1_Initialization(void);
extern "C" void Unit1_Finalization(void);

namespace {

std::wstring LowerCase(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

TEST(ResourceProbe, ManifestBindsCommonControlsVersion6) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    const HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);

    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(comctl, path, MAX_PATH), 0u);
    // The library of version 6 lies in the side-by-side store under its
    // assembly name; the one of version 5 in the system folder. (Wine's
    // DllGetVersion and file version say 5.81 for both copies.)
    const std::wstring loaded = LowerCase(path);
    const std::string shown(loaded.begin(), loaded.end());
    EXPECT_NE(loaded.find(L"\\winsxs\\"), std::wstring::npos) << "comctl32 loaded from " << shown;
    EXPECT_NE(loaded.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << "comctl32 loaded from " << shown;
}

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {0, 0};
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof(colour), &colour);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return {colour.bmWidth, colour.bmHeight};
}

TEST(ResourceProbe, MainIconLoadsAs32By32) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    const HICON shared = LoadIconW(module, L"MAINICON");
    ASSERT_NE(shared, nullptr) << "LoadIcon error " << GetLastError();
    EXPECT_EQ(IconSize(shared).cx, 32);
    EXPECT_EQ(IconSize(shared).cy, 32);

    // Size 0 x 0 without LR_DEFAULTSIZE: the image's own size.
    const auto icon = static_cast<HICON>(LoadImageW(module, L"MAINICON", IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(icon, nullptr) << "LoadImage error " << GetLastError();
    const SIZE size = IconSize(icon);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);
    DestroyIcon(icon);
}

// Draws the icon onto a background of a colour it does not use: the pixels
// that changed are the opaque ones.
TEST(ResourceProbe, MainIconDrawsItsOpaquePixelsOnly) {
    const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(icon, nullptr);

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const winread::Held<HDC> memory = winread::MemoryDc(nullptr);
    const HDC dc = memory.Get();
    const winread::Held<HBITMAP> canvas =
        winread::GdiObject(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), "CreateDIBSection");
    const winread::Held<HGDIOBJ> selected = winread::Selected(dc, canvas.Get());
    const DWORD background = 0x00FF00FF;  // fuchsia, as 0x00RRGGBB
    auto* pixels = static_cast<DWORD*>(bits);
    std::fill(pixels, pixels + 32 * 32, background);
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL));
    GdiFlush();

    int opaque = 0, top = 32, bottom = -1, left = 32, right = -1;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if ((pixels[y * 32 + x] & 0xFFFFFF) == background) continue;
            ++opaque;
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
        }
    }
    EXPECT_EQ(opaque, 612);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(bottom, 27);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 30);
    DestroyIcon(icon);
}

TEST(ResourceProbe, FormDescriptionIsFoundByClassNameInAnyCase) {
    for (const wchar_t* name : {L"TForm1", L"TFORM1", L"tform1"}) {
        const HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));
        ASSERT_NE(found, nullptr) << "FindResource of RCDATA " << std::string(name, name + wcslen(name));
        EXPECT_EQ(SizeofResource(nullptr, found), 5123u);
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, 4), "TPF0");
    }
}

TEST(ResourceProbe, ExportsResolveToTheUnitSymbols) {
    const HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(self, "_Form1")), static_cast<void*>(&Form1));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(self, "Unit1_Initialization")),
              reinterpret_cast<void*>(&Unit1_Initialization));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(self, "Unit1_Finalization")),
              reinterpret_cast<void*>(&Unit1_Finalization));
    EXPECT_EQ(GetProcAddress(self, "Form1"), nullptr) << "Form1 must be exported only as _Form1";
}

}  // namespace
