// tamarin-inspect --motion: real input from a seed, and after every K steps the
// window on screen against the same window after a full repaint, and every control
// where the form's scroll position puts it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "inspect/expectation.h"
#include "inspect/inprocess.h"
#include "inspect/inspection.h"
#include "winread/json.h"
#include "winread/look.h"

namespace inspect {

struct MotionOptions {
    unsigned seed = 0;
    int steps = 600;
    int every = 1;
    std::wstring pictures;  // folder for the pictures of each difference
};

struct MotionDifference {
    int step = 0;
    std::string what;                 // "differs from a full repaint" or a control out of place
    std::vector<std::string> events;  // since the last check
    RECT rect{};                      // in the window's coordinates (frame included)
    int pixels = 0;
    std::vector<std::string> controls;  // under the rectangle
    std::vector<std::string> pictures;  // on screen, repainted, the difference
};

// The window at a check, for telling whether two runs of one seed are in step.
struct MotionState {
    int step = 0;
    std::string frame;   // "left,top widthxheight" on the screen
    std::string scroll;  // the form's scroll position as its controls show it
    std::vector<std::string> events;  // since the check before
};

struct MotionRun {
    int steps = 0;
    int checks = 0;
    double seconds = 0;  // from the first step to the end of the last check
    std::string pointerNotices;  // as PointerNoticesLine says
    std::vector<MotionState> states;
    std::vector<MotionDifference> differences;
};

// Drives the window; before each look at the screen, waits for the notices of the
// pointer that the platform still owes the program, where pointer can ask. print gets
// each difference as it is found, as text. Throws std::runtime_error when the window
// closes under it or input cannot reach it.
MotionRun RunMotion(HANDLE process, HWND form, const PointerWatch& pointer, const ControlWindows& windows,
                    const std::vector<ExpectedControl>& expected, const MotionOptions& options,
                    const std::function<void(const std::string&)>& print);

// Every control with an expected place, where it lies: inside the form at its place
// less one scroll position, the same for all (taken from the first control on the
// form); inside other windows at its place. A control whose window is not found is
// misplaced too ("no window found"), and a check that found none checks nothing and
// says so: never a pass.
struct PlaceCheck {
    std::vector<std::string> misplaced;
    bool haveOffset = false;
    int dx = 0, dy = 0;     // the live place less the expected one, of the reference
    std::string reference;  // the control that gave the scroll position
};
PlaceCheck CheckControlPlaces(HWND form, const std::vector<ExpectedControl>& expected, const ControlWindows& windows,
                              winread::WindowLook& look);

std::string DifferenceText(const MotionDifference& difference);
// "waited for before each look", or "not asked (why): ..."
std::string PointerNoticesLine(const PointerWatch& pointer);
// "motion: seed S, N steps run, C checks made, D differences found, R steps per second"
std::string MotionSummary(const MotionOptions& options, const MotionRun& run);
winread::Json MotionJson(const std::string& program, const MotionOptions& options, const MotionRun& run);

}  // namespace inspect
