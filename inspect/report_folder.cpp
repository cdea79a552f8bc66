#include "inspect/report_folder.h"

#include <objbase.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "inspect/baseline.h"
#include "winread/held.h"
#include "winread/json.h"
#include "winread/png.h"
#include "winread/windows.h"

namespace inspect {

namespace {

bool Failing(const ControlReport& control, const FactLine& fact) {
    return fact.outcome == Outcome::Differs ||
           (fact.outcome == Outcome::Unreadable && !ExcusedUnreadable(control.name, fact.fact, fact.why));
}

std::optional<RECT> ParsePlace(const std::string& text) {
    int left = 0, top = 0, width = 0, height = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d %dx%d%c", &left, &top, &width, &height, &end) != 4) return std::nullopt;
    return RECT{left, top, left + width, top + height};
}

[[noreturn]] void FolderError(const std::wstring& dir, const std::string& reason) {
    throw ReportFolderError("the report cannot be written to " + Utf8(dir) + ": " + reason);
}

void WriteText(const std::wstring& dir, const std::wstring& name, const std::string& text) {
    const std::wstring path = dir + L"\\" + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) FolderError(dir, Utf8(name) + " cannot be made: " + winread::SystemError(GetLastError()));
    const winread::Held<HANDLE> held = winread::KernelHandle(file, "CreateFileW");
    DWORD written = 0;
    if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written != text.size())
        FolderError(dir, Utf8(name) + " cannot be written: " + winread::SystemError(GetLastError()));
}

std::string PlatformName() {
    std::string name;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    using WineVersion = const char*(__cdecl*)();
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    if (auto wine = reinterpret_cast<WineVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")))) {
        name = std::string("Wine ") + wine();
        name += ", ";
    }
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    auto get = reinterpret_cast<RtlGetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (get && get(&version) == 0)
        name += "Windows " + std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) +
                " build " + std::to_string(version.dwBuildNumber);
    else
        name += "Windows version unreadable (RtlGetVersion)";
    return name + " (as the inspector's process sees it)";
}

}  // namespace

void MakeReportFolder(const std::wstring& dir) {
    if (!CreateDirectoryW(dir.c_str(), nullptr)) {
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(dir.c_str());
        if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            FolderError(dir, "it is a file, not a folder");
        if (error == ERROR_PATH_NOT_FOUND) FolderError(dir, "its parent folder does not exist (" + winread::SystemError(error) + ")");
        if (error != ERROR_ALREADY_EXISTS) FolderError(dir, "the folder cannot be made: " + winread::SystemError(error));
    }
    // A folder that exists may still refuse files (its rights, a read-only mount).
    const std::wstring probe = L"tamarin-inspect-probe-" + std::to_wstring(GetCurrentProcessId());
    WriteText(dir, probe, "");
    DeleteFileW((dir + L"\\" + probe).c_str());
}

RestPicture TakeWindowPicture(HWND form, const ControlWindows& windows, const Report& report) {
    RestPicture rest;
    WindowPicture& picture = rest.page;
    rest.taken = winread::CaptureWindow(form);
    const winread::Picture& taken = rest.taken;
    picture.file = "01-window.png";
    picture.width = taken.width;
    picture.height = taken.height;
    const RECT frame = winread::ScreenRect(form);
    for (const ControlReport& control : report.controls) {
        const FactLine* place = nullptr;
        bool holds = true;
        for (const FactLine& fact : control.facts) {
            if (fact.fact == "rect") place = &fact;
            holds = holds && !Failing(control, fact);
        }
        if (!place) continue;
        const auto found = windows.find(control.name);
        const std::optional<RECT> expected = ParsePlace(place->expected);
        if (found == windows.end() || !found->second) {
            picture.notDrawn.push_back(control.name + ": no window found");
            continue;
        }
        if (!expected) {
            picture.notDrawn.push_back(control.name + ": the expected place \"" + place->expected + "\" is not a place");
            continue;
        }
        if (!IsWindowVisible(found->second)) {
            picture.notDrawn.push_back(control.name + ": hidden (on another page, or not shown)");
            continue;
        }
        const RECT parent = winread::ClientRectOnScreen(GetAncestor(found->second, GA_PARENT));
        OverlayBox box{control.name, holds, *expected, std::nullopt};
        OffsetRect(&box.expected, parent.left - frame.left, parent.top - frame.top);
        if (place->outcome != Outcome::Ok) {
            RECT actual = winread::ScreenRect(found->second);
            OffsetRect(&actual, -frame.left, -frame.top);
            box.actual = actual;
        }
        picture.boxes.push_back(box);
    }
    return rest;
}

void SaveWindowPicture(const RestPicture& picture, const std::wstring& dir) {
    const winread::Held<bool> com = winread::StartCom();  // the imaging component is a COM one
    try {
        winread::SavePng(picture.taken, dir + L"\\" + Wide(picture.page.file));
    } catch (const std::runtime_error& e) {
        FolderError(dir, e.what());
    }
}

PageHeader HeaderFor(HANDLE program, const std::string& what, const std::string& screen) {
    PageHeader header;
    header.program = what;
    BOOL wow = FALSE;
    IsWow64Process(program, &wow);
#ifdef _WIN64
    header.architecture = std::string(wow ? "32-bit x86" : "x86-64") + " program; x86-64 inspector";
#else
    header.architecture = "32-bit x86 program; 32-bit x86 inspector";
#endif
    header.platform = PlatformName();
    header.screen = screen;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    char date[40];
    std::snprintf(date, sizeof date, "%04u-%02u-%02u %02u:%02u:%02u UTC", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    header.date = date;
    return header;
}

std::string MarkedMotionJson(const std::string& json, const MotionMarks& marks) {
    winread::Json out = winread::Json::parse(json);
    winread::Json& differences = out["differences"];
    for (size_t i = 0; i < differences.size() && i < marks.marks.size(); ++i)
        differences[i]["baseline"] = SeenName(marks.marks[i]);
    winread::Json gone = winread::Json::array();
    for (const Baseline::Motion& m : marks.gone) gone.push_back({{"step", m.step}, {"what", m.what}, {"controls", m.controls}});
    out["baseline"] = {{"new", marks.Count(Seen::New)},
                       {"still there", marks.Count(Seen::Still)},
                       {"gone", marks.Count(Seen::Gone)},
                       {"gone differences", gone}};
    return winread::JsonText(out);
}

void WriteReportFolder(const std::wstring& dir, const std::string& kind, const PageHeader& header,
                       const std::string& json, const std::string& html) {
    winread::Json out = {{"schema", kReportSchema},
                         {"kind", kind},
                         {"architecture", header.architecture},
                         {"platform", header.platform},
                         {"date", header.date}};
    const winread::Json report = winread::Json::parse(json);
    for (const auto& [key, value] : report.items()) out[key] = value;
    WriteText(dir, L"report.json", winread::JsonText(out));
    WriteText(dir, L"index.html", html);
}

}  // namespace inspect
