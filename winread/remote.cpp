/*
 * Reads texts, rectangles and selections from the common controls of another process. Many of
 * these messages take a pointer that the control follows in its own address space, so the query is
 * written into memory allocated there, its address is sent with the message, and the answer is
 * read back. Text queries use RemoteWithText, rectangle queries go through Exchange. The process
 * handle must allow memory to be allocated, read and written, and has to stay open as long as a
 * buffer exists.
 */
#include "winread/remote.h"

#include <cstring>
#include <stdexcept>

namespace winread {

namespace {

constexpr size_t kTextCapacity = 256;  // wide characters

// A structure followed by room for its text in one block of the program's memory.
template <class T>
struct RemoteWithText {
    RemoteBuffer buffer;
    explicit RemoteWithText(HANDLE process) : buffer(process, sizeof(T) + kTextCapacity * sizeof(wchar_t)) {}
    LPARAM Address() const { return reinterpret_cast<LPARAM>(buffer.Address()); }
    wchar_t* TextAddress() const {
        // An address in the other process: it may be stored in a query, but not dereferenced here.
        return reinterpret_cast<wchar_t*>(static_cast<char*>(buffer.Address()) + sizeof(T));
    }
    std::wstring Text() const {
        // The length is not known, so the whole text area is read and cut at the first zero. New
        // pages from VirtualAllocEx are zeroed, so a control that writes nothing yields an empty
        // text.
        std::wstring text(kTextCapacity, L'\0');
        buffer.Read(text.data(), kTextCapacity * sizeof(wchar_t), sizeof(T));
        text.resize(wcsnlen(text.c_str(), kTextCapacity));
        return text;
    }
};

HTREEITEM NextTreeItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

}  // namespace

RemoteBuffer::RemoteBuffer(HANDLE process, size_t size)
    : process_(process),
      address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
    // When a constructor throws, the destructor does not run, so there is never a null address to
    // release.
    if (!address_) throw std::runtime_error("VirtualAllocEx failed");
}

RemoteBuffer::~RemoteBuffer() {
    // MEM_RELEASE requires a size of 0 and frees the whole allocation.
    VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

// The offset is in bytes and is not compared with the allocated size, so the caller must stay
// inside the buffer. A partial copy counts as a failure.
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

std::wstring TreeItemText(HANDLE process, HWND tree, HTREEITEM item) {
    RemoteWithText<TVITEMW> remote(process);
    TVITEMW query{};
    query.mask = TVIF_TEXT | TVIF_HANDLE;
    query.hItem = item;
    query.pszText = remote.TextAddress();
    query.cchTextMax = kTextCapacity;
    remote.buffer.Write(&query, sizeof query);
    SendMessageW(tree, TVM_GETITEMW, 0, remote.Address());
    return remote.Text();
}

// Walks from the root in display order; children of collapsed items are not reached.
std::vector<std::wstring> VisibleTreeLines(HANDLE process, HWND tree) {
    std::vector<std::wstring> lines;
    for (HTREEITEM item = NextTreeItem(tree, TVGN_ROOT, nullptr); item;
         item = NextTreeItem(tree, TVGN_NEXTVISIBLE, item)) {
        lines.push_back(TreeItemText(process, tree, item));
    }
    return lines;
}

// Returns the first item with this text when several share it, and null when none has it.
HTREEITEM VisibleTreeItem(HANDLE process, HWND tree, const std::wstring& text) {
    HTREEITEM item = NextTreeItem(tree, TVGN_ROOT, nullptr);
    while (item && TreeItemText(process, tree, item) != text) item = NextTreeItem(tree, TVGN_NEXTVISIBLE, item);
    return item;
}

RECT TreeItemRect(HANDLE process, HWND tree, HTREEITEM item) {
    RECT query{};
    // In a 64-bit build the handle fills left and top, in a 32-bit build left alone. The TRUE
    // below limits the answer to the item's text.
    std::memcpy(&query, &item, sizeof item);  // the item goes in, its rectangle comes out
    return Exchange(process, tree, TVM_GETITEMRECT, TRUE, query);
}

std::vector<std::wstring> HeaderTexts(HANDLE process, HWND header) {
    std::vector<std::wstring> texts;
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // A new buffer for each item starts out zeroed, so nothing of the previous text can
        // remain.
        RemoteWithText<HDITEMW> remote(process);
        HDITEMW query{};
        query.mask = HDI_TEXT;
        query.pszText = remote.TextAddress();
        query.cchTextMax = kTextCapacity;
        remote.buffer.Write(&query, sizeof query);
        SendMessageW(header, HDM_GETITEMW, i, remote.Address());
        texts.push_back(remote.Text());
    }
    return texts;
}

RECT HeaderItemRect(HANDLE process, HWND header, int index) {
    return Exchange(process, header, HDM_GETITEMRECT, index, RECT{});
}

// The row travels in the message and the column in the structure; this message needs no mask.
std::wstring ListItemText(HANDLE process, HWND list, int row, int column) {
    RemoteWithText<LVITEMW> remote(process);
    LVITEMW query{};
    query.iSubItem = column;
    query.pszText = remote.TextAddress();
    query.cchTextMax = kTextCapacity;
    remote.buffer.Write(&query, sizeof query);
    SendMessageW(list, LVM_GETITEMTEXTW, row, remote.Address());
    return remote.Text();
}

// Each cell costs its own allocation and round trip, so 100 rows of 4 columns take 400. The caller
// supplies the column count.
std::vector<std::vector<std::wstring>> ListRows(HANDLE process, HWND list, int columns) {
    std::vector<std::vector<std::wstring>> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        rows.emplace_back();
        for (int column = 0; column < columns; ++column) rows.back().push_back(ListItemText(process, list, row, column));
    }
    return rows;
}

RECT ListItemRect(HANDLE process, HWND list, int row) {
    RECT query{};
    // On the way in, left selects which part of the row is measured.
    query.left = LVIR_LABEL;
    return Exchange(process, list, LVM_GETITEMRECT, row, query);
}

std::vector<int> SelectedRows(HWND list) {
    std::vector<int> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // The state comes back as the message's result, so no memory in the other process is
        // needed.
        if (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
    }
    return rows;
}

std::wstring TabItemText(HANDLE process, HWND tabs, int index) {
    RemoteWithText<TCITEMW> remote(process);
    TCITEMW query{};
    query.mask = TCIF_TEXT;
    query.pszText = remote.TextAddress();
    query.cchTextMax = kTextCapacity;
    remote.buffer.Write(&query, sizeof query);
    SendMessageW(tabs, TCM_GETITEMW, index, remote.Address());
    return remote.Text();
}

std::wstring ToolButtonText(HANDLE process, HWND toolbar, int commandId) {
    // Without a buffer the message returns just the length, or -1 for an unknown command. A length
    // of 4 then allocates 10 bytes, terminator included, and reads back 8.
    const LRESULT length = SendMessageW(toolbar, TB_GETBUTTONTEXTW, commandId, 0);
    if (length <= 0) return {};
    RemoteBuffer buffer(process, (length + 1) * sizeof(wchar_t));
    SendMessageW(toolbar, TB_GETBUTTONTEXTW, commandId, reinterpret_cast<LPARAM>(buffer.Address()));
    std::wstring text(length, L'\0');
    buffer.Read(text.data(), length * sizeof(wchar_t));
    return text;
}

}  // namespace winread
