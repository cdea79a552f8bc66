#include "inspect/inprocess.h"

#include <cwchar>
#include <sstream>
#include <stdexcept>

#include "inspect/facts.h"
#include "inspect/reader_channel.h"
#include "winread/held.h"
#include "winread/process.h"

namespace inspect {

namespace {

using reader::kSharedBytes;

// A library loads only into a process of its own bitness. On 64-bit Windows a 32-bit program
// answers TRUE and a 64-bit inspector FALSE, so the two differ.
bool SameArchitecture(HANDLE process) {
    BOOL targetWow = FALSE, selfWow = FALSE;
    IsWow64Process(process, &targetWow);
    IsWow64Process(GetCurrentProcess(), &selfWow);
    return targetWow == selfWow;
}

const wchar_t kReaderPrefix[] = L"tamarin-inspect-reader-";

// The path ends in a backslash, so callers append a file name directly.
std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

bool IsRunningInspector(DWORD processId) {
    HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!opened) return false;  // gone, or not ours to look at
    const winread::Held<HANDLE> process = winread::KernelHandle(opened, "OpenProcess");
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE;
    const std::wstring image = winread::ImagePathOf(process.Get()).value.value_or(L"");  // none: not an inspector
    const std::wstring name = L"tamarin-inspect.exe";
    return running && image.size() >= name.size() &&
           CompareStringOrdinal(image.c_str() + image.size() - name.size(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Copies left by earlier runs (an inspector that was killed, or a program that
// still held its copy); those of inspectors still running are theirs.
void ClearOldCopies(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + kReaderPrefix + L"*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        // The number ends at the first non-digit: "tamarin-inspect-reader-4120.dll" gives 4120.
        const DWORD owner = static_cast<DWORD>(std::wcstoul(found.cFileName + std::wcslen(kReaderPrefix), nullptr, 10));
        // A copy that is still loaded somewhere cannot be deleted; it stays for a later run to
        // clear.
        if (owner != GetCurrentProcessId() && !IsRunningInspector(owner)) DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Each line is one record of tab-separated fields, the first naming its type; unknown types and
// lines with too few fields are passed over. The "reader" line alone sets read, so its absence
// shows that the library never answered.
void Parse(const std::wstring& text, InProcessFacts& facts) {
    std::wistringstream lines(text);
    std::wstring line;
    while (std::getline(lines, line)) {
        std::vector<std::wstring> fields;
        std::wistringstream parts(line);
        std::wstring field;
        while (std::getline(parts, field, L'\t')) fields.push_back(field);
        if (fields.empty()) continue;
        if (fields[0] == L"reader") {
            facts.read = true;
        } else if (fields[0] == L"item" && fields.size() >= 3) {
            // For a text "Open", tab, "Ctrl+O" the line has six fields: fields 3 and 4 are joined
            // again with a tab, and the last one is the state.
            MenuItemLine item;
            item.level = std::stoi(fields[1]);
            item.separator = fields[2] == L"separator";
            // The item text itself may hold a tab: everything between type and state.
            for (size_t i = 3; i + 1 < fields.size(); ++i) item.text += (i > 3 ? L"\t" : L"") + fields[i];
            item.state = fields.size() >= 5 ? fields.back() : L"unreadable";
            facts.menu.push_back(item);
        } else if (fields[0] == L"font" && fields.size() >= 5) {
            // Window handles mean the same in both processes, so the number can be turned back
            // into the key by which fonts are looked up.
            const auto window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoull(fields[1])));
            facts.fonts[window] = Utf8(fields[2]) + ", height " + Utf8(fields[3]) + ", charset " + Utf8(fields[4]);
        } else if (fields[0] == L"icon" && fields.size() >= 3) {
            facts.icon = fields[1] == L"1" || fields[2] == L"1";
        } else if (fields[0] == L"access") {
            ParseTreeLine(fields, facts.tree);
        } else if (fields[0] == L"access-unreadable" && fields.size() >= 2) {
            facts.tree.whyUnreadable = Utf8(fields[1]);
        }
    }
}

}  // namespace

ReaderFile::ReaderFile() {
    const std::wstring folder = TemporaryFolder();
    ClearOldCopies(folder);
    HRSRC resource = FindResourceW(nullptr, L"READER", MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!resource) return;
    const void* bytes = LockResource(LoadResource(nullptr, resource));
    const DWORD size = SizeofResource(nullptr, resource);
    const std::wstring path = folder + kReaderPrefix + std::to_wstring(GetCurrentProcessId()) + L".dll";
    HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (created == INVALID_HANDLE_VALUE) return;  // Path() stays empty: the reader is unreadable, said where it is used
    bool ok = false;
    {
        const winread::Held<HANDLE> file = winread::KernelHandle(created, "CreateFileW");
        DWORD written = 0;
        ok = WriteFile(file.Get(), bytes, size, &written, nullptr) && written == size;
    }
    if (ok) path_ = path;
    else DeleteFileW(path.c_str());
}

ReaderFile::~ReaderFile() {
    if (path_.empty()) return;
    for (int attempt = 0; attempt < 40 && !DeleteFileW(path_.c_str()); ++attempt) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) break;
        Sleep(50);  // the system lets go of a freed library's file in its own time
    }
}

ReaderLibrary::ReaderLibrary(HANDLE process, const ReaderFile& file) {
    if (!SameArchitecture(process)) {
        whyNot_ = "the program is built for another processor architecture than this inspector, whose reader library "
                  "cannot be loaded into it; the inspector of the other architecture reads it";
        return;
    }
    if (file.Path().empty()) {
        whyNot_ = "the reader library could not be written to the temporary folder";
        return;
    }
    module_ = LoadLibraryW(file.Path().c_str());
    hook_ = module_ ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module_, "ReaderHook"))) : nullptr;
    if (!hook_) {
        whyNot_ = "the reader library could not be loaded (" + winread::SystemError(GetLastError()) + ")";
        if (module_) FreeLibrary(module_);
        module_ = nullptr;
    }
}

ReaderLibrary::~ReaderLibrary() {
    if (module_) FreeLibrary(module_);
}

ReaderLibrary::Answer ReaderLibrary::Ask(HWND window, UINT message, WPARAM wParam, DWORD timeoutMs) const {
    HHOOK hook = hook_ ? SetWindowsHookExW(WH_CALLWNDPROC, hook_, module_, GetWindowThreadProcessId(window, nullptr))
                       : nullptr;
    if (!hook)
        throw std::runtime_error("the window hook for the reader library could not be installed (" + winread::SystemError(GetLastError()) + ")");
    Answer answer;
    answer.sent = SendMessageTimeoutW(window, message, wParam, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer.result) != 0;
    answer.error = GetLastError();
    UnhookWindowsHookEx(hook);
    return answer;
}

InProcessFacts ReadInProcess(HANDLE process, HWND window, const ReaderFile& file) {
    InProcessFacts facts;
    const ReaderLibrary library(process, file);
    if (!library.Loaded()) {
        facts.whyUnreadable = library.WhyNot();
        return facts;
    }
    const winread::Held<HANDLE> mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedBytes,
                                                           reader::SharedMemoryName(GetCurrentProcessId()).c_str()),
                                        [](HANDLE held) { CloseHandle(held); });
    const winread::Held<void*> view(mapping ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, kSharedBytes) : nullptr,
                                    [](void* held) { UnmapViewOfFile(held); });
    try {
        if (!view)
            throw std::runtime_error("the shared memory for the reader library could not be made (" +
                                     winread::SystemError(GetLastError()) + ")");
        library.Ask(window, RegisterWindowMessageW(reader::kReadMessage), GetCurrentProcessId(), 10000);
        Parse(static_cast<const wchar_t*>(view.Get()), facts);
        if (!facts.read) facts.whyUnreadable = "the program did not load the reader library through the window hook";
    } catch (const std::runtime_error& e) {
        facts.whyUnreadable = e.what();
    }
    return facts;
}

PointerWatch::PointerWatch(HANDLE process, HWND window, const ReaderFile& file)
    : window_(window), request_(RegisterWindowMessageW(reader::kPointerMessage)), library_(process, file) {}

PointerNotice PointerWatch::Owed() const {
    const ReaderLibrary::Answer answer = library_.Ask(window_, request_, 0, 5000);
    switch (answer.sent ? answer.result : 0) {
        case reader::kNothingOwed: return PointerNotice::kNone;
        case reader::kLeaveOwed: return PointerNotice::kLeave;
        case reader::kHoverOwed: return PointerNotice::kHover;
        case reader::kNoticePosted: return PointerNotice::kPosted;
    }
    // 0 is the window's own answer to a message it does not know: the reader did not get it.
    throw std::runtime_error("the program did not say what notice of the pointer it is owed (answer " +
                             std::to_string(answer.result) + ", " + winread::SystemError(answer.error) + ")");
}

bool PointerWatch::WaitUntilNothingOwed(DWORD limitMs) const {
    if (!Asked()) return false;
    const DWORD start = GetTickCount();
    bool owed = false;
    for (PointerNotice notice; (notice = Owed()) != PointerNotice::kNone; owed = true) {
        if (GetTickCount() - start >= limitMs) {
            const std::string what = notice == PointerNotice::kPosted
                                         ? "the program had not taken the pointer's notice from its queue"
                                         : std::string("the platform still owed the program the pointer's ") +
                                               (notice == PointerNotice::kLeave ? "leave" : "hover");
            throw std::runtime_error(what + " after " + std::to_string(limitMs) + " ms");
        }
        Sleep(1);  // the notice comes on the platform's timer: nothing to wait on
    }
    return owed;
}

}  // namespace inspect
