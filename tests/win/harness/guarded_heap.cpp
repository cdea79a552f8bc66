// Linked into a test program, this replaces the program's operator new and delete:
// every block ends at the end of its own pages, followed by a page that cannot be
// touched, so a write past a block faults at the write instead of corrupting a
// neighbour that fails much later. Blocks are 16-byte aligned, so an overrun into
// that rounding slack goes unseen. Costs two pages or more per block: tests only.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kAlignment = 16;

void* GuardedAllocate(size_t size) {
    const size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
    const size_t dataPages = (rounded + kPage - 1) / kPage;
    const size_t total = (dataPages + 1) * kPage;
    auto* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!base) throw std::bad_alloc();
    DWORD old = 0;
    if (!VirtualProtect(base + dataPages * kPage, kPage, PAGE_NOACCESS, &old)) std::abort();
    return base + dataPages * kPage - (rounded ? rounded : kAlignment);
}

void GuardedFree(void* block) {
    if (!block) return;
    MEMORY_BASIC_INFORMATION info{};
    if (!VirtualQuery(block, &info, sizeof info) || !VirtualFree(info.AllocationBase, 0, MEM_RELEASE)) std::abort();
}

}  // namespace

void* operator new(size_t size) { return GuardedAllocate(size); }
void* operator new[](size_t size) { return GuardedAllocate(size); }
void operator delete(void* block) noexcept { GuardedFree(block); }
void operator delete[](void* block) noexcept { GuardedFree(block); }
void operator delete(void* block, size_t) noexcept { GuardedFree(block); }
void operator delete[](void* block, size_t) noexcept { GuardedFree(block); }
