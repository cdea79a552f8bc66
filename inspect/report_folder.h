// tamarin-inspect --report DIR: the page, report.json (the JSON report with its
// schema) and the pictures, in one folder.
#pragma once

#include <windows.h>

#include <string>

#include "inspect/inspection.h"
#include "inspect/page.h"
#include "winread/json.h"

namespace inspect {

// Makes the folder (its parent must exist); throws std::runtime_error when it cannot.
void MakeReportFolder(const std::wstring& dir);

// The window's picture saved as DIR/01-window.png, with every control's expected
// rectangle from the report's "rect" facts and, where that differs, its live place.
// Taken while the window is at rest, before any input.
WindowPicture TakeWindowPicture(HWND form, const ControlWindows& windows, const Report& report, const std::wstring& dir);

// The heading: architecture, platform, date; the rest is the caller's.
PageHeader HeaderFor(HANDLE program, const std::string& what, const std::string& screen);

// Writes DIR/index.html and DIR/report.json. report is the report as --json prints it.
void WriteReportFolder(const std::wstring& dir, const std::string& kind, const PageHeader& header,
                       const winread::Json& report, const std::string& html);

}  // namespace inspect
