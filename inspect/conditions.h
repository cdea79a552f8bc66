// The conditions a verdict depends on, read from the platform: the face it gives for
// the form's font and whether it is the face asked for, the ratio and the pixels per
// inch, who draws the frame (a window manager or the platform), the theme, the
// architectures of the program and the inspector, the platform's version and the
// screen. And the differences that one condition explains, grouped under it.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "inspect/expectation.h"
#include "inspect/inspection.h"
#include "inspect/motion.h"
#include "inspect/report.h"
#include "inspect/scaling.h"
#include "winread/json.h"

namespace inspect {

struct Conditions {
    std::string fontAsked;   // the form's font as the expectation writes it
    std::string fontGiven;   // the face the platform gave for it (its font file's own name)
    std::string fontAlias;   // the face the platform names for it (GetTextFace)
    bool fontIsAsked = true;
    int pixelsPerInch = 96;
    int writtenPixelsPerInch = 96;
    int zeroHeight = 12;  // "0" in the form's font on this screen
    int textHeight = 12;  // as written
    std::string frame;    // who draws the window's frame
    std::string theme;
    std::string programArchitecture;    // "32-bit x86" or "x86-64"
    std::string inspectorArchitecture;
    std::string platform;  // name and version as the inspector's process reads them
    std::string screen;    // its size, "1280x1024"

    std::string Ratio() const;  // "17/12"
    // "0" as high as the written height at this resolution: the font the layout was
    // written for, or one of its metrics.
    bool FontHasWrittenMetrics() const;
    // 'ＭＳ Ｐゴシック is not on this platform: Tahoma stands in; "0" is 17 px high against 12'
    std::string FontLine() const;
    // Name and text, in the order the heading shows them.
    std::vector<std::pair<std::string, std::string>> Lines() const;
    winread::Json AsJson() const;
};

// The platform's name and version as this process reads them.
std::string PlatformName();
// "32-bit x86" or "x86-64": a program's (a 32-bit inspector on a 64-bit platform tells
// a 64-bit program too), and the inspector's own.
std::string ArchitectureOf(HANDLE program);
std::string InspectorArchitecture();

// The conditions for a program's window (null before there is one: what the
// platform gives this process alone).
Conditions ReadConditions(HANDLE program, HWND form, const WrittenLayout& layout, const ScreenScale& scale);

// This run's identity, for its report and against a baseline: the kind and options
// (motion: null at rest), the program's architecture and the screen as read.
RunIdentity IdentityFor(const Conditions& conditions, const MotionOptions* motion, bool behaviour);

// Files under one explanation each difference that a condition explains:
//  - at a ratio other than 1, a fact whose reading is what the expectation written
//    for a ratio of 1 says (asWritten): the program lays its window out as written
//    and does not scale (the raw program does not);
//  - an unreadable fact whose reason is the other architecture of the inspector.
void ExplainByConditions(const Conditions& conditions, const std::vector<ExpectedControl>& asWritten, Report& report);

// Where the expectation differs from the layout as written (at a ratio other than 1),
// whether the program's controls lie as written and none as expected: such a program
// (the raw one) does not scale, and a motion run on it would find every control out
// of place. Returns what shows it, "" where the program scales or nothing tells.
std::string LaidOutAsWritten(const ControlWindows& windows, const std::vector<ExpectedControl>& expected,
                             const std::vector<ExpectedControl>& asWritten);

}  // namespace inspect
