// The report as one static HTML page (--report DIR): no scripts, no network, the
// pictures as PNG files beside it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inspect/baseline.h"
#include "inspect/motion.h"
#include "inspect/report.h"

namespace inspect {

// Text for an HTML page: & < > " ' as entities. The one escaper of the report page; the
// matrix page (scripts/matrix_page.py, Python's html.escape) escapes the same five.
std::string HtmlEscaped(const std::string& text);

// What was inspected, for the page's heading.
struct PageHeader {
    std::string program;
    std::vector<std::pair<std::string, std::string>> conditions;  // name, text
    std::string warning;       // the baseline's, where it was taken on another screen
    std::string architecture;  // the program's and the inspector's
    std::string platform;      // name and version
    std::string screen;        // pixels per inch and ratio
    std::string closed;        // how the window was closed
    std::string date;          // UTC
    std::string summary;       // the text report's last line
};

// A control's expected rectangle over the window's picture, in the picture's pixels.
struct OverlayBox {
    std::string control;
    bool holds = true;             // no fact of the control fails (the page sets it from the report)
    RECT expected{};
    std::optional<RECT> actual;    // where it is, when its place differs
};

struct WindowPicture {
    std::string file;  // beside the page
    int width = 0;
    int height = 0;
    std::vector<OverlayBox> boxes;
    std::vector<std::string> notDrawn;  // controls with a place that is not on screen, and why
};

std::string PageHtml(const PageHeader& header, const Report& report, const WindowPicture& picture);
// marks: the motion differences against a baseline, or null.
std::string MotionPageHtml(const PageHeader& header, const MotionRun& run, const MotionMarks* marks);

}  // namespace inspect
