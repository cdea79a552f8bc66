// Reading controls of another process through messages that pass pointers: the
// pointer must lie in the program's own memory, so such messages get a buffer there.
// A structure that holds pointers or handles has another layout in a program of the
// other processor architecture, so what is read through one is unreadable there,
// and says so, rather than a text that came back empty. Each reader checks the
// message's result: a failed message is unreadable, with the message named.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "winread/reading.h"

namespace winread {

// A block of memory inside another process. Throws std::runtime_error on failure.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    void* Address() const { return address_; }
    void Write(const void* data, size_t size, size_t offset = 0);
    void Read(void* data, size_t size, size_t offset = 0) const;

private:
    HANDLE process_;
    void* address_;
};

// Sends message with lParam pointing at a copy of value in the program; returns
// the copy as the program left it, and the message's result through result.
template <class T>
T Exchange(HANDLE process, HWND window, UINT message, WPARAM wParam, const T& value, LRESULT* result = nullptr) {
    RemoteBuffer buffer(process, sizeof(T));
    buffer.Write(&value, sizeof(T));
    const LRESULT r = SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(buffer.Address()));
    if (result) *result = r;
    T out{};
    buffer.Read(&out, sizeof(T));
    return out;
}

// Empty when the process runs as this one does (both 32-bit x86, or both x86-64);
// else why a structure with pointers cannot be read across: "the program is x86-64
// and this inspector 32-bit x86: ... the inspector of the other architecture reads it".
std::string OtherArchitecture(HANDLE process);

Reading<std::wstring> TreeItemText(HANDLE process, HWND tree, HTREEITEM item);
// The texts of the lines the tree shows (expanded or not), top to bottom.
Reading<std::vector<std::wstring>> VisibleTreeLines(HANDLE process, HWND tree);
// Unreadable also when no line shows that text.
Reading<HTREEITEM> VisibleTreeItem(HANDLE process, HWND tree, const std::wstring& text);
// The rectangle of the item's text, in the tree's client coordinates.
Reading<RECT> TreeItemRect(HANDLE process, HWND tree, HTREEITEM item);

Reading<std::vector<std::wstring>> HeaderTexts(HANDLE process, HWND header);
Reading<RECT> HeaderItemRect(HANDLE process, HWND header, int index);
Reading<std::wstring> ListItemText(HANDLE process, HWND list, int row, int column);
// Every row as its texts, column by column.
Reading<std::vector<std::vector<std::wstring>>> ListRows(HANDLE process, HWND list, int columns);
Reading<RECT> ListItemRect(HANDLE process, HWND list, int row);
std::vector<int> SelectedRows(HWND list);

Reading<std::wstring> TabItemText(HANDLE process, HWND tabs, int index);
Reading<std::wstring> ToolButtonText(HANDLE process, HWND toolbar, int commandId);

}  // namespace winread
