#include "inspect/report_folder.h"

#include <objbase.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "inspect/baseline.h"
#include "inspect/conditions.h"
#include "winread/json.h"
#include "winread/png.h"
#include "winread/windows.h"

namespace inspect {

namespace {

void WriteText(const std::wstring& path, const std::string& text) {
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + Utf8(path));
}

}  // namespace

void MakeReportFolder(const std::wstring& dir) {
    if (!CreateDirectoryW(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("cannot make the report folder " + Utf8(dir) + " (error " +
                                 std::to_string(GetLastError()) + "; its parent must exist)");
}

WindowPicture TakeWindowPicture(HWND form, const ControlWindows& windows, const Report& report, const std::wstring& dir) {
    WindowPicture picture;
    const winread::Picture taken = winread::CaptureWindow(form);
    picture.file = "01-window.png";
    picture.width = taken.width;
    picture.height = taken.height;
    // The imaging component is a COM one.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) throw std::runtime_error("COM cannot be started");
    try {
        winread::SavePng(taken, dir + L"\\" + Wide(picture.file));
    } catch (...) {
        CoUninitialize();
        throw;
    }
    CoUninitialize();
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
    return picture;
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
    WriteText(dir + L"\\report.json", winread::JsonText(out));
    WriteText(dir + L"\\index.html", html);
}

}  // namespace inspect
