#include "gui_counts.h"

#include <windows.h>

#include <cstdint>
#include <stdexcept>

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
// Where GetGuiResources is not implemented (Wine), the table has this layout on both
// architectures: its object and user pointers are 64-bit fields on 32 bits too.
struct GdiHandleEntry {
    uint64_t kernelObject;
    uint16_t processId;
    uint16_t count;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t userData;
};
static_assert(sizeof(GdiHandleEntry) == 24, "the layout of a GDI handle table entry");
constexpr int kGdiHandleTableSize = 0x10000;

const GdiHandleEntry* GdiHandleTable() {
#ifdef _WIN64
    constexpr size_t kTableOffsetInPeb = 0xF8;
    const uint8_t* peb = nullptr;
    asm("movq %%gs:0x60, %0" : "=r"(peb));  // the PEB's address in the thread block
    return *reinterpret_cast<const GdiHandleEntry* const*>(peb + kTableOffsetInPeb);
#else
    // A 32-bit process on a 64-bit system has the table in its 64-bit PEB, reached
    // through its 64-bit thread block (WowTebOffset away from this one); on a 32-bit
    // system the table is in the 32-bit PEB.
    constexpr size_t kWowTebOffsetInTeb = 0xFDC, kPebInTeb64 = 0x60, kTableOffsetInPeb64 = 0xF8;
    constexpr size_t kPebInTeb = 0x30, kTableOffsetInPeb = 0x94;
    const uint8_t* teb = nullptr;
    asm("movl %%fs:0x18, %0" : "=r"(teb));
    const int32_t wowTebOffset = *reinterpret_cast<const int32_t*>(teb + kWowTebOffsetInTeb);
    if (wowTebOffset != 0) {
        const uint8_t* teb64 = teb + wowTebOffset;
        const auto peb64 = static_cast<uintptr_t>(*reinterpret_cast<const uint64_t*>(teb64 + kPebInTeb64));
        const uint64_t table = *reinterpret_cast<const uint64_t*>(peb64 + kTableOffsetInPeb64);
        return reinterpret_cast<const GdiHandleEntry*>(static_cast<uintptr_t>(table));
    }
    const uint8_t* peb = *reinterpret_cast<const uint8_t* const*>(teb + kPebInTeb);
    return *reinterpret_cast<const GdiHandleEntry* const*>(peb + kTableOffsetInPeb);
#endif
}

int CountGdiHandleTable() {
    const GdiHandleEntry* table = GdiHandleTable();
    if (!table) {
        throw std::runtime_error("GDI objects cannot be counted: GetGuiResources is not implemented and the "
                                 "PEB holds no GDI handle table");
    }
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
    }
    return counts;
}

const char* GuiCountSource() {
    if (GuiResourcesImplemented()) return "GetGuiResources";
    return "GDI objects in the GDI handle table; USER objects not counted, only windows and menus "
           "(GetGuiResources is not implemented here)";
}

std::string GuiCounts::Describe() const {
    return "GDI " + std::to_string(gdiObjects) + ", USER " +
           (userObjects ? std::to_string(*userObjects) : std::string("(not counted)")) + ", windows " +
           std::to_string(windows) + ", menus " + std::to_string(menus);
}
