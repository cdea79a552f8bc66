// tamarin-inspect --report DIR: the page, report.json (the JSON report with its
// schema) and the pictures, in one folder.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "inspect/inspection.h"
#include "inspect/page.h"
#include "winread/capture.h"
#include "winread/json.h"

namespace inspect {

// What goes wrong with the report's folder: the folder and the reason in words
// ("the report cannot be written to D:\\r: D:\\r is a file, not a folder").
struct ReportFolderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Makes the folder (or finds it) and proves it can be written by writing a file
// there and deleting it; throws ReportFolderError when it cannot.
void MakeReportFolder(const std::wstring& dir);

// The window's picture, with every control's expected rectangle from the report's
// "rect" facts and, where that differs, its live place. Taken while the window is at
// rest, before any input; saved later (SaveWindowPicture), after the text report.
struct RestPicture {
    WindowPicture page;
    winread::Picture taken;
};
RestPicture TakeWindowPicture(HWND form, const ControlWindows& windows, const Report& report);
// DIR/01-window.png; throws ReportFolderError.
void SaveWindowPicture(const RestPicture& picture, const std::wstring& dir);

// The heading: architecture, platform, date; the rest is the caller's.
PageHeader HeaderFor(HANDLE program, const std::string& what, const std::string& screen);

// Writes DIR/index.html and DIR/report.json. report is the report as --json prints it.
// Throws ReportFolderError.
void WriteReportFolder(const std::wstring& dir, const std::string& kind, const PageHeader& header,
                       const winread::Json& report, const std::string& html);

}  // namespace inspect
