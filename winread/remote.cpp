/*
 * Reads texts, rectangles and selections out of another program's tree, header, list, tab and
 * toolbar controls by sending them messages. The system does not carry the pointers in these
 * messages from one process to another, so a query is written into memory allocated inside the
 * program, the control fills it there, and the answer is copied back. SendMessageW returns only
 * after the control has handled the message, so the memory can be read straight after it. Where a
 * structure holds pointers or handles, OtherArchitecture is asked first, because their size
 * differs between 32-bit and 64-bit programs. Most failures come back as a Reading with its
 * reason, while failed memory operations throw.
 */
#include "winread/remote.h"

#include <cstring>
#include <stdexcept>

#include "winread/held.h"

namespace winread {

namespace {

// Also handed to the controls as cchTextMax, which counts the terminating null, so a longer text
// comes back cut.
constexpr size_t kTextCapacity = 256;  // wide characters

// A structure followed by room for its text in one block of the program's memory.
template <class T>
struct RemoteWithText {
    // Owns the block, so structure and text are released together when the query goes out of
    // scope; the process handle must stay open until then.
    RemoteBuffer buffer;
    explicit RemoteWithText(HANDLE process) : buffer(process, sizeof(T) + kTextCapacity * sizeof(wchar_t)) {}
    LPARAM Address() const { return reinterpret_cast<LPARAM>(buffer.Address()); }
    // An address in the program's memory: it may be put into a query but never dereferenced here.
    // The text begins right after the structure, at offset sizeof(T).
    wchar_t* TextAddress() const {
        return reinterpret_cast<wchar_t*>(static_cast<char*>(buffer.Address()) + sizeof(T));
    }
    std::wstring Text() const {
        std::wstring text(kTextCapacity, L'\0');
        buffer.Read(text.data(), kTextCapacity * sizeof(wchar_t), sizeof(T));
        // The whole capacity was read, so the string is cut at its first null: "Name" followed by
        // nulls shrinks from 256 characters to 4. The bound covers a text without a null. Fresh
        // memory from VirtualAllocEx is zeroed, so text the control never wrote reads as empty.
        text.resize(wcsnlen(text.c_str(), kTextCapacity));
        return text;
    }
};

HTREEITEM NextTreeItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

}  // namespace

// The handle needs the right to operate on the program's memory (PROCESS_VM_OPERATION), and Write
// and Read need the write and read rights besides. The handle is only borrowed; the destructor
// does not close it.
RemoteBuffer::RemoteBuffer(HANDLE process, size_t size)
    : process_(process),
      address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
    if (!address_) throw std::runtime_error("VirtualAllocEx failed (" + SystemError(GetLastError()) + ")");
}

RemoteBuffer::~RemoteBuffer() {
    // MEM_RELEASE demands a size of 0 and frees the whole reservation.
    VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

void RemoteBuffer::Write(const void* data, size_t size, size_t offset) {
    SIZE_T written = 0;
    // A transfer of fewer bytes than asked counts as a failure, so a caller never goes on with
    // half a structure.
    if (!WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &written) ||
        written != size) {
        throw std::runtime_error("WriteProcessMemory failed (" + SystemError(GetLastError()) + ")");
    }
}

void RemoteBuffer::Read(void* data, size_t size, size_t offset) const {
    SIZE_T read = 0;
    if (!ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &read) ||
        read != size) {
        throw std::runtime_error("ReadProcessMemory failed (" + SystemError(GetLastError()) + ")");
    }
}

// Gives an empty string when both processes have the same pointer size, otherwise the reason why
// they cannot exchange such structures; callers take any text as a refusal.
std::string OtherArchitecture(HANDLE process) {
    BOOL programWow = FALSE, selfWow = FALSE;
    if (!IsWow64Process(process, &programWow) || !IsWow64Process(GetCurrentProcess(), &selfWow))
        return "the program's architecture cannot be told (IsWow64Process: " + SystemError(GetLastError()) + ")";
#ifdef _WIN64
    const bool self64 = true;
#else
    const bool self64 = false;
#endif
    // On a 64-bit system both run in 64-bit form or under its 32-bit layer (WoW64);
    // a 32-bit reader on a 32-bit system sees only 32-bit programs.
    const bool program64 = (self64 || selfWow) && !programWow;
    if (program64 == self64) return {};
    return std::string("the program is ") + (program64 ? "x86-64" : "32-bit x86") + " and this inspector " +
           (self64 ? "x86-64" : "32-bit x86") +
           ": a message whose structure holds pointers cannot be read across; the inspector of the other "
           "architecture reads it";
}

Reading<std::wstring> TreeItemText(HANDLE process, HWND tree, HTREEITEM item) {
    if (std::string across = OtherArchitecture(process); !across.empty()) return NotRead<std::wstring>(across);
    RemoteWithText<TVITEMW> remote(process);
    TVITEMW query{};
    query.mask = TVIF_TEXT | TVIF_HANDLE;
    query.hItem = item;
    // The control runs in the program's address space, so the pointer in the query must be the
    // remote address, not one of this process.
    query.pszText = remote.TextAddress();
    query.cchTextMax = kTextCapacity;
    remote.buffer.Write(&query, sizeof query);
    if (!SendMessageW(tree, TVM_GETITEMW, 0, remote.Address())) return NotRead<std::wstring>("TVM_GETITEMW failed");
    return Got(remote.Text());
}

// Walks from the root along TVGN_NEXTVISIBLE, which passes over items under collapsed parents but
// includes those scrolled out of view. One unreadable line makes the whole result unreadable, so a
// partial list is never taken for the tree; an empty tree gives an empty list.
Reading<std::vector<std::wstring>> VisibleTreeLines(HANDLE process, HWND tree) {
    std::vector<std::wstring> lines;
    for (HTREEITEM item = NextTreeItem(tree, TVGN_ROOT, nullptr); item;
         item = NextTreeItem(tree, TVGN_NEXTVISIBLE, item)) {
        const Reading<std::wstring> line = TreeItemText(process, tree, item);
        if (!line) return NotRead<std::vector<std::wstring>>(line.whyUnreadable);
        lines.push_back(*line.value);
    }
    return Got(std::move(lines));
}

Reading<HTREEITEM> VisibleTreeItem(HANDLE process, HWND tree, const std::wstring& text) {
    for (HTREEITEM item = NextTreeItem(tree, TVGN_ROOT, nullptr); item;
         item = NextTreeItem(tree, TVGN_NEXTVISIBLE, item)) {
        const Reading<std::wstring> line = TreeItemText(process, tree, item);
        if (!line) return NotRead<HTREEITEM>(line.whyUnreadable);
        // With several equal lines the topmost wins. The comparison is exact, and it sees the text
        // as cut to kTextCapacity.
        if (*line.value == text) return Got(item);
    }
    return NotRead<HTREEITEM>("no line of the tree shows that text");
}

Reading<RECT> TreeItemRect(HANDLE process, HWND tree, HTREEITEM item) {
    if (std::string across = OtherArchitecture(process); !across.empty()) return NotRead<RECT>(across);
    RECT query{};
    // The message expects the item handle in the first bytes of the RECT. In a 64-bit process it
    // covers left and top, in a 32-bit one only left, which is why the architectures must match.
    std::memcpy(&query, &item, sizeof item);  // the item goes in, its rectangle comes out
    LRESULT shown = 0;
    // TRUE asks for the rectangle of the item's text alone, not of the whole line.
    const RECT rect = Exchange(process, tree, TVM_GETITEMRECT, TRUE, query, &shown);
    if (!shown) return NotRead<RECT>("TVM_GETITEMRECT failed: the item is not shown");
    return Got(rect);
}

Reading<std::vector<std::wstring>> HeaderTexts(HANDLE process, HWND header) {
    using Texts = std::vector<std::wstring>;
    if (std::string across = OtherArchitecture(process); !across.empty()) return NotRead<Texts>(across);
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    // The message answers -1 on failure; 0 is a header without columns and gives an empty list.
    if (count < 0) return NotRead<Texts>("HDM_GETITEMCOUNT failed");
    Texts texts;
    for (int i = 0; i < count; ++i) {
        // A fresh block for each column keeps an earlier column's text from showing up in a later
        // one.
        RemoteWithText<HDITEMW> remote(process);
        HDITEMW query{};
        query.mask = HDI_TEXT;
        query.pszText = remote.TextAddress();
        query.cchTextMax = kTextCapacity;
        remote.buffer.Write(&query, sizeof query);
        if (!SendMessageW(header, HDM_GETITEMW, i, remote.Address()))
            return NotRead<Texts>("HDM_GETITEMW failed for column " + std::to_string(i));
        texts.push_back(remote.Text());
    }
    return Got(std::move(texts));
}

// The index travels as a message parameter and a RECT is four 32-bit numbers in either
// architecture, so OtherArchitecture is not asked here.
Reading<RECT> HeaderItemRect(HANDLE process, HWND header, int index) {
    LRESULT done = 0;
    const RECT rect = Exchange(process, header, HDM_GETITEMRECT, index, RECT{}, &done);
    if (!done) return NotRead<RECT>("HDM_GETITEMRECT failed for column " + std::to_string(index));
    return Got(rect);
}

Reading<std::wstring> ListItemText(HANDLE process, HWND list, int row, int column) {
    if (std::string across = OtherArchitecture(process); !across.empty()) return NotRead<std::wstring>(across);
    RemoteWithText<LVITEMW> remote(process);
    LVITEMW query{};
    query.iSubItem = column;
    query.pszText = remote.TextAddress();
    query.cchTextMax = kTextCapacity;
    remote.buffer.Write(&query, sizeof query);
    // The result is the text's length, so an empty cell and a failure look alike:
    // the row must exist for the text to count.
    const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    // Rows count from 0: with 3 rows, 2 is the last and 3 is refused.
    if (row < 0 || row >= count)
        return NotRead<std::wstring>("LVM_GETITEMTEXTW: no row " + std::to_string(row) + " of " + std::to_string(count));
    SendMessageW(list, LVM_GETITEMTEXTW, row, remote.Address());
    return Got(remote.Text());
}

// Reads cell by cell, each with its own remote block and messages, so the cost grows with rows
// times columns. The caller sets the number of columns; one unreadable cell makes the whole result
// unreadable.
Reading<std::vector<std::vector<std::wstring>>> ListRows(HANDLE process, HWND list, int columns) {
    using Rows = std::vector<std::vector<std::wstring>>;
    Rows rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            const Reading<std::wstring> cell = ListItemText(process, list, row, column);
            if (!cell) return NotRead<Rows>(cell.whyUnreadable);
            rows.back().push_back(*cell.value);
        }
    }
    return Got(std::move(rows));
}

Reading<RECT> ListItemRect(HANDLE process, HWND list, int row) {
    RECT query{};
    // The message takes in left which part of the row is wanted, here the label, and overwrites it
    // with the answer.
    query.left = LVIR_LABEL;
    LRESULT done = 0;
    const RECT rect = Exchange(process, list, LVM_GETITEMRECT, row, query, &done);
    if (!done) return NotRead<RECT>("LVM_GETITEMRECT failed for row " + std::to_string(row));
    return Got(rect);
}

// The state comes back in the message result itself, so this needs neither a process handle nor
// remote memory. The rows are in ascending order.
std::vector<int> SelectedRows(HWND list) {
    std::vector<int> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        if (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(row);
    }
    return rows;
}

Reading<std::wstring> TabItemText(HANDLE process, HWND tabs, int index) {
    if (std::string across = OtherArchitecture(process); !across.empty()) return NotRead<std::wstring>(across);
    RemoteWithText<TCITEMW> remote(process);
    TCITEMW query{};
    query.mask = TCIF_TEXT;
    query.pszText = remote.TextAddress();
    query.cchTextMax = kTextCapacity;
    remote.buffer.Write(&query, sizeof query);
    if (!SendMessageW(tabs, TCM_GETITEMW, index, remote.Address()))
        return NotRead<std::wstring>("TCM_GETITEMW failed for tab " + std::to_string(index));
    return Got(remote.Text());
}

Reading<std::wstring> ToolButtonText(HANDLE process, HWND toolbar, int commandId) {
    // Without a buffer the message gives only the length, not counting the null. For "Save" that
    // is 4: room for 5 characters is allocated and 4 are read back. The button is found by its
    // command identifier, not its position.
    const LRESULT length = SendMessageW(toolbar, TB_GETBUTTONTEXTW, commandId, 0);
    if (length < 0) return NotRead<std::wstring>("TB_GETBUTTONTEXTW failed for command " + std::to_string(commandId));
    if (length == 0) return Got(std::wstring());
    RemoteBuffer buffer(process, (length + 1) * sizeof(wchar_t));
    if (SendMessageW(toolbar, TB_GETBUTTONTEXTW, commandId, reinterpret_cast<LPARAM>(buffer.Address())) != length)
        return NotRead<std::wstring>("TB_GETBUTTONTEXTW gave another length the second time");
    std::wstring text(length, L'\0');
    buffer.Read(text.data(), length * sizeof(wchar_t));
    return Got(std::move(text));
}

}  // namespace winread
