#include "inspect/report_folder.h"

#include <objbase.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "inspect/baseline.h"
#include "inspect/conditions.h"
#include "winread/held.h"
#include "winread/json.h"
#include "winread/png.h"
#include "winread/windows.h"

namespace inspect {

namespace {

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
        for (const FactLine& fact : control.facts)
            if (fact.fact == "rect") place = &fact;
        if (!place) continue;
        const auto found = windows.find(control.name);
        const std::optional<PlaceBox> expected = ParsePlace(place->expected);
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
        OverlayBox box{control.name, true, expected->Rect(), std::nullopt};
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
    header.architecture = ArchitectureOf(program) + " program; " + InspectorArchitecture() + " inspector";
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

void WriteReportFolder(const std::wstring& dir, const std::string& kind, const PageHeader& header,
                       const winread::Json& report, const std::string& html) {
    winread::Json out = {{"schema", kReportSchema},
                         {"kind", kind},
                         {"architecture", header.architecture},
                         {"platform", header.platform},
                         {"date", header.date}};
    for (const auto& [key, value] : report.items()) out[key] = value;
    WriteText(dir, L"report.json", winread::JsonText(out));
    WriteText(dir, L"index.html", html);
}

}  // namespace inspect
