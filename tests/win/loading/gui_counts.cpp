#include "gui_counts.h"

#include <windows.h>

#include <cstdint>

namespace {

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, CountChild, count);  // all descendants, not only direct children
    return TRUE;
}

int CountThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

// One entry of the GDI handle table that the PEB points to; a free entry has type 0.
struct GdiHandleEntry {
    uint64_t kernelObject;
    uint16_t processId;
    uint16_t count;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t userData;
};
static_assert(sizeof(GdiHandleEntry) == 24, "the 64-bit layout of a GDI handle table entry");
constexpr int kGdiHandleTableSize = 0x10000;

const GdiHandleEntry* GdiHandleTable() {
#ifdef _WIN64
    constexpr size_t kTableOffsetInPeb = 0xF8;
    const uint8_t* peb = nullptr;
    asm("movq %%gs:0x60, %0" : "=r"(peb));  // the PEB's address in the thread block
    return *reinterpret_cast<const GdiHandleEntry* const*>(peb + kTableOffsetInPeb);
#else
    return nullptr;
#endif
}

int CountGdiHandleTable() {
    const GdiHandleEntry* table = GdiHandleTable();
    if (!table) return -1;
    int count = 0;
    for (int i = 0; i < kGdiHandleTableSize; ++i) {
        if (table[i].type != 0) ++count;
    }
    return count;
}

// USER handles are small even numbers from 0x20 up; the window system accepts
// them with the upper word cleared, whatever their generation.
int CountMenus() {
    int count = 0;
    for (uintptr_t index = 0; index < 0x8000; ++index) {
        if (IsMenu(reinterpret_cast<HMENU>(0x20 + 2 * index))) ++count;
    }
    return count;
}

bool GuiResourcesImplemented() {
    static const bool implemented = [] {
        SetLastError(0);
        DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        return !(gdi == 0 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED);
    }();
    return implemented;
}

}  // namespace

GuiCounts CountGuiObjects() {
    GuiCounts counts;
    counts.windows = CountThreadWindows();
    counts.menus = CountMenus();
    if (GuiResourcesImplemented()) {
        counts.gdiObjects = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
        counts.userObjects = static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    } else {
        counts.gdiObjects = CountGdiHandleTable();
        counts.userObjects = counts.windows + counts.menus;
    }
    return counts;
}

const char* GuiCountSource() {
    if (GuiResourcesImplemented()) return "GetGuiResources";
    return "the GDI handle table; USER objects as windows + menus (GetGuiResources is not implemented here)";
}

std::string GuiCounts::Describe() const {
    return "GDI " + std::to_string(gdiObjects) + ", USER " + std::to_string(userObjects) + ", windows " +
           std::to_string(windows) + ", menus " + std::to_string(menus);
}
