#include "inspect/inprocess.h"

#include <cwchar>
#include <sstream>
#include <stdexcept>

#include "inspect/facts.h"
#include "winread/process.h"

namespace inspect {

namespace {

constexpr size_t kSharedBytes = 256 * 1024;

bool SameArchitecture(HANDLE process) {
    BOOL targetWow = FALSE, selfWow = FALSE;
    IsWow64Process(process, &targetWow);
    IsWow64Process(GetCurrentProcess(), &selfWow);
    return targetWow == selfWow;
}

const wchar_t kReaderPrefix[] = L"tamarin-inspect-reader-";

std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

bool IsRunningInspector(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return false;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    const std::wstring image = winread::ImagePathOf(process);
    CloseHandle(process);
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
        const DWORD owner = static_cast<DWORD>(std::wcstoul(found.cFileName + std::wcslen(kReaderPrefix), nullptr, 10));
        if (owner != GetCurrentProcessId() && !IsRunningInspector(owner)) DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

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
            MenuItemLine item;
            item.level = std::stoi(fields[1]);
            item.separator = fields[2] == L"separator";
            // The item text itself may hold a tab: everything between type and state.
            for (size_t i = 3; i + 1 < fields.size(); ++i) item.text += (i > 3 ? L"\t" : L"") + fields[i];
            item.state = fields.size() >= 5 ? fields.back() : L"unreadable";
            facts.menu.push_back(item);
        } else if (fields[0] == L"font" && fields.size() >= 5) {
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
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    CloseHandle(file);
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

InProcessFacts ReadInProcess(HANDLE process, HWND window, const ReaderFile& reader) {
    InProcessFacts facts;
    if (!SameArchitecture(process)) {
        facts.whyUnreadable = "the program is built for another processor architecture than this inspector";
        return facts;
    }
    const std::wstring& path = reader.Path();
    if (path.empty()) {
        facts.whyUnreadable = "the reader library could not be written to the temporary folder";
        return facts;
    }
    HMODULE library = LoadLibraryW(path.c_str());
    auto hook = library ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, "ReaderHook"))) : nullptr;
    const std::wstring name = L"Local\\tamarin-inspect-" + std::to_wstring(GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedBytes, name.c_str());
    void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kSharedBytes) : nullptr;
    HHOOK installed = hook && view ? SetWindowsHookExW(WH_CALLWNDPROC, hook, library,
                                                       GetWindowThreadProcessId(window, nullptr))
                                   : nullptr;
    if (installed) {
        const UINT request = RegisterWindowMessageW(L"tamarin-inspect read");
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, request, GetCurrentProcessId(), 0, SMTO_ABORTIFHUNG, 10000, &ignored);
        UnhookWindowsHookEx(installed);
        Parse(static_cast<const wchar_t*>(view), facts);
        if (!facts.read) facts.whyUnreadable = "the program did not load the reader library through the window hook";
    } else {
        facts.whyUnreadable = "the window hook for the reader library could not be installed (error " +
                              std::to_string(GetLastError()) + ")";
    }
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
    if (library) FreeLibrary(library);
    return facts;
}

PointerWatch::PointerWatch(HANDLE process, HWND window, const ReaderFile& reader)
    : window_(window), thread_(GetWindowThreadProcessId(window, nullptr)),
      request_(RegisterWindowMessageW(L"tamarin-inspect pointer")) {
    if (!SameArchitecture(process)) {
        whyNot_ = "the program is built for another processor architecture than this inspector";
        return;
    }
    if (reader.Path().empty()) {
        whyNot_ = "the reader library could not be written to the temporary folder";
        return;
    }
    library_ = LoadLibraryW(reader.Path().c_str());
    hook_ = library_ ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library_, "ReaderHook"))) : nullptr;
    if (!hook_) {
        whyNot_ = "the reader library could not be loaded (error " + std::to_string(GetLastError()) + ")";
        if (library_) FreeLibrary(library_);
        library_ = nullptr;
    }
}

PointerWatch::~PointerWatch() {
    if (library_) FreeLibrary(library_);
}

PointerNotice PointerWatch::Owed() const {
    // Hooked for the one question only: while a hook is set, each message sent inside
    // the program's thread asks the platform's server for the hook chain.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, hook_, library_, thread_);
    if (!hook)
        throw std::runtime_error("cannot ask the program about the pointer: the window hook could not be installed (error " +
                                 std::to_string(GetLastError()) + ")");
    DWORD_PTR answer = 0;
    const LRESULT sent = SendMessageTimeoutW(window_, request_, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    const DWORD error = GetLastError();
    UnhookWindowsHookEx(hook);
    // The reader answers 1 (nothing owed), 2 (a leave), 3 (a hover) or 4 (posted); the
    // window's own answer to an unknown message, 0, means the reader did not get it.
    if (!sent || answer < 1 || answer > 4)
        throw std::runtime_error("the program did not say what notice of the pointer it is owed (answer " +
                                 std::to_string(answer) + ", error " + std::to_string(error) + ")");
    static const PointerNotice kAnswers[] = {PointerNotice::kNone, PointerNotice::kLeave, PointerNotice::kHover,
                                             PointerNotice::kPosted};
    return kAnswers[answer - 1];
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
