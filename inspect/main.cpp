// tamarin-inspect: compares the live window of a running Tamarin1 with the window it
// must show, fact by fact, and prints a report grouped by control.
// The exit code is the number of facts that differ or cannot be read, beyond a short
// list of what a platform may be unable to give, at most 254 (255: the inspection
// could not run).
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "inspect/accessibility.h"
#include "inspect/baseline.h"
#include "inspect/behaviour.h"
#include "inspect/conditions.h"
#include "inspect/expectation.h"
#include "inspect/inspection.h"
#include "inspect/motion.h"
#include "inspect/report.h"
#include "inspect/report_folder.h"
#include "inspect/scaling.h"
#include "winread/held.h"
#include "winread/input.h"
#include "winread/json.h"
#include "winread/process.h"
#include "winread/windows.h"

namespace {

// Returned by wmain after a caught exception. Motion caps its count at 254, so 255 cannot be
// mistaken for a number of differences.
constexpr int kCannotInspect = 255;

// The defaults quoted for N and K are not set by ParseOptions, which leaves whatever MotionOptions
// starts with; change this text together with that type.
const char kUsage[] =
    "usage: tamarin-inspect [--help] [--start PATH] [--behaviour] [--json] [--report DIR] [--baseline FILE]\n"
    "       tamarin-inspect [--start PATH] --motion SEED [--steps N] [--every K] [--pictures DIR] [--json]\n"
    "                       [--report DIR] [--baseline FILE]\n"
    "  Without --start it attaches to a running Tamarin1.exe (its visible window \"Form1\").\n"
    "  --start PATH  starts the program, inspects it, closes it as a user would (the close\n"
    "                box, or the system command where a window manager draws the frame)\n"
    "                and checks that it exits with code 0\n"
    "  --behaviour   also sends real keyboard and mouse input and checks what it does\n"
    "  --json        prints the report as JSON\n"
    "  --motion SEED drives the window with real input from the seed (N steps, default 600)\n"
    "                and after every K steps (default 1) compares the screen with a full\n"
    "                repaint and checks every control's place; pictures of each\n"
    "                difference go to DIR (default: the --report folder, else motion-SEED)\n"
    "  --report DIR  also writes DIR/index.html (a page with the window's picture and\n"
    "                every fact) and DIR/report.json, the pictures beside them\n"
    "  --baseline FILE  a report.json of an earlier run: each difference is marked new,\n"
    "                still there or gone, and the exit code counts only the new ones\n"
    "The exit code is the number of facts that differ from the expected window or cannot\n"
    "be read (beyond a short list of what a platform may be unable to give), at most 254;\n"
    "255 when it could not inspect.\n";

// What ParseOptions hands to Inspect. The fields depend on one another (a motion run excludes
// behaviour, for instance), and ParseOptions checks that once, so the later code relies on it
// without asking again.
struct Options {
    bool help = false;
    // Kept as typed; Inspect makes it a full path just before the start. The report and baseline
    // paths are made full while the arguments are parsed.
    std::optional<std::wstring> start;
    bool behaviour = false;
    bool json = false;
    // Engaged by any of --motion, --steps, --every and --pictures while parsing. Once ParseOptions
    // has returned without help, an engaged value means that a seed was given, steps is at least 1
    // and every lies between 1 and steps.
    std::optional<inspect::MotionOptions> motion;
    std::optional<std::wstring> report;    // folder
    std::optional<std::wstring> baseline;  // file
};

// A value the user gave that cannot be used: one line, and the inspection does not run.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The length and digit checks come before std::stoull: twelve digits fit an unsigned long long, so
// it cannot overflow, and signs or blanks, which stoull would accept, are refused. The largest
// seed, 4294967295, has ten digits. Thirteen digits are refused even when leading zeros make the
// value small.
unsigned long long Number(const std::wstring& text, unsigned long long most, const char* what) {
    const std::string narrow = inspect::Utf8(text);
    if (narrow.empty() || narrow.size() > 12 || narrow.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(narrow) > most)
        throw BadValue(std::string("bad ") + what + " \"" + narrow + "\": a whole number from 0 to " + std::to_string(most));
    return std::stoull(narrow);
}

// Resolves against the current directory at the time of the call; the file or folder need not
// exist yet.
std::wstring FullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH * 2] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    return full;
}

// The option's value, or one line that names the option and what it takes.
const wchar_t* ValueOf(int argc, wchar_t** argv, int& i) {
    // Used for the error text alone. An option missing from this table still takes its value, but
    // its error then says "a value" instead of PATH or DIR.
    static const std::pair<const wchar_t*, const char*> kTakes[] = {
        {L"--start", "PATH"}, {L"--report", "DIR"},   {L"--baseline", "FILE"}, {L"--motion", "SEED"},
        {L"--steps", "N"},    {L"--every", "K"},      {L"--pictures", "DIR"},
    };
    // Moves the caller's index onto the value, so the loop in ParseOptions does not read it again
    // as an option. The value is taken whatever it looks like: "--report --json" names a folder
    // "--json".
    if (i + 1 < argc) return argv[++i];
    std::string takes = "a value";
    for (const auto& [option, value] : kTakes)
        if (std::wstring(argv[i]) == option) takes = value;
    throw BadValue(inspect::Utf8(argv[i]) + " needs a value (" + takes + ") after it; see tamarin-inspect --help");
}

// Works in two stages: the loop takes the options in whatever order they come, a repeated one
// overwriting the earlier value, and the checks after it judge combinations, which need all the
// arguments. A bad value or an unknown argument throws from the loop even when --help is also
// given.
Options ParseOptions(int argc, wchar_t** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--help" || argument == L"-h") options.help = true;
        else if (argument == L"--start") options.start = ValueOf(argc, argv, i);
        else if (argument == L"--behaviour" || argument == L"--behavior") options.behaviour = true;
        else if (argument == L"--json") options.json = true;
        else if (argument == L"--report") options.report = FullPath(ValueOf(argc, argv, i));
        else if (argument == L"--baseline") options.baseline = FullPath(ValueOf(argc, argv, i));
        else if (argument == L"--motion") {
            const wchar_t* seed = ValueOf(argc, argv, i);
            // Created just once, so that "--steps 50 --motion 7" keeps the 50 already stored. The
            // limit passed to Number below is the largest 32-bit unsigned value, so the cast loses
            // nothing.
            if (!options.motion) options.motion.emplace();
            options.motion->seed = static_cast<unsigned>(Number(seed, 4294967295ull, "seed"));
        } else if (argument == L"--steps" || argument == L"--every" || argument == L"--pictures") {
            const wchar_t* value = ValueOf(argc, argv, i);
            if (!options.motion) options.motion.emplace();
            if (argument == L"--pictures") options.motion->pictures = value;
            else if (argument == L"--steps") options.motion->steps = static_cast<int>(Number(value, 1000000, "count of steps"));
            else options.motion->every = static_cast<int>(Number(value, 1000000, "count of steps between checks"));
        } else {
            throw BadValue("unknown argument " + inspect::Utf8(argument) + "; see tamarin-inspect --help");
        }
    }
    // Help wins over the combination checks: "--help --steps 5" prints the usage instead of
    // complaining about the missing seed.
    if (options.help) return options;
    if (options.motion) {
        // An engaged motion does not prove that a seed was given, since --steps alone engages it
        // too, and no seed value is set aside to mean "none". So the arguments are searched again
        // for --motion itself.
        bool seeded = false;
        for (int i = 1; i < argc; ++i) seeded = seeded || std::wstring(argv[i]) == L"--motion";
        if (!seeded) throw BadValue("--steps, --every and --pictures go with --motion SEED");
        if (options.motion->steps < 1) throw BadValue("bad count of steps \"0\": at least 1");
        // Motion::Run takes the step modulo this number, so zero must not get through. Equal to
        // the steps it gives a single check, after the last step; "--steps 10 --every 20" is
        // refused.
        if (options.motion->every < 1 || options.motion->every > options.motion->steps)
            throw BadValue("bad count of steps between checks \"" + std::to_string(options.motion->every) +
                           "\": from 1 to the steps (" + std::to_string(options.motion->steps) + ")");
        // Inspect returns from the motion run before it reaches the behaviour checks, so accepting
        // both would silently drop one.
        if (options.behaviour) throw BadValue("--motion and --behaviour are separate runs");
        if (options.report && !options.motion->pictures.empty())
            throw BadValue("--pictures and --report: a report's pictures go to its folder, beside its page");
        // Seed 7 without a report gives "motion-7", still relative here; Motion makes it a full
        // path before any picture is written.
        if (options.motion->pictures.empty())
            options.motion->pictures = options.report ? *options.report : L"motion-" + std::to_wstring(options.motion->seed);
    }
    return options;
}

// The leading backslash makes this a test of the whole file name: "C:\x\Tamarin1.exe" matches,
// "C:\x\MyTamarin1.exe" does not. The name has 13 characters, and a shorter path is turned away
// first because the pointer arithmetic would otherwise start before the string. The comparison
// ignores case.
bool EndsWithProgramName(const std::wstring& path) {
    const std::wstring name = L"\\tamarin1.exe";
    if (path.size() < name.size()) return false;
    return CompareStringOrdinal(path.c_str() + path.size() - name.size(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Carried through EnumWindows as its LPARAM. Both fields are set together on a match; a null
// window means that none was found.
struct ProgramSearch {
    HWND found = nullptr;
    DWORD processId = 0;
};

// Returning TRUE goes on to the next window and FALSE ends the search, so the first match in
// enumeration order wins. The window's own properties are tested before its process is opened,
// which spares opening a process for windows that cannot match.
BOOL CALLBACK CheckTopLevel(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ProgramSearch*>(data);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) || winread::TextOf(window).value != L"Form1") return TRUE;
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!opened) return TRUE;  // not one this inspector may look at
    const winread::Held<HANDLE> process = winread::KernelHandle(opened, "OpenProcess");
    const winread::Reading<std::wstring> image = winread::ImagePathOf(process.Get());
    if (!image || !EndsWithProgramName(*image.value)) return TRUE;
    search->found = window;
    search->processId = id;
    return FALSE;
}

// The visible top-level "Form1" of a process whose image is Tamarin1.exe.
HWND FindRunningProgram(DWORD* processId) {
    ProgramSearch search;
    // The return value is not looked at: EnumWindows also returns FALSE when the callback stops
    // it, which here means success. The search's window tells whether there was a match.
    EnumWindows(CheckTopLevel, reinterpret_cast<LPARAM>(&search));
    *processId = search.processId;
    return search.found;
}

// The point of the caption where the window answers "close box" to the hit test.
std::optional<POINT> CloseBoxPoint(HWND window) {
    // Asks the window itself on a grid of every second pixel, from the right edge leftwards and
    // from the top down. With the right edge at 800 and the top at 100 the first point is 798,102
    // and the last 682,138. Each question is a sent message, so the program must be handling
    // messages for this to return.
    RECT rect{};
    GetWindowRect(window, &rect);
    for (int y = rect.top + 2; y < rect.top + 40; y += 2)
        for (int x = rect.right - 2; x > rect.right - 120; x -= 2)
            if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return POINT{x, y};
    return std::nullopt;
}

// Whether the window itself may paint that point of the screen: where a window
// manager draws the frame, the platform leaves the window no part of it.
bool PaintsAt(HWND window, POINT point) {
    // A window DC has its origin at the window's top-left corner, frame included, so the screen
    // point is shifted first: for a window at 100,50 the point 690,60 becomes 590,10.
    RECT rect{};
    GetWindowRect(window, &rect);
    const winread::Held<HDC> dc = winread::WindowDc(window);
    return PtVisible(dc.Get(), point.x - rect.left, point.y - rect.top);
}

// Closes the window as a user would on this desktop: a real click on the close box
// where the platform draws the frame; else the window's own system command, which is
// what a window manager's close sends. Returns the way, for the report.
std::string CloseAsUser(HWND window) {
    // The search for the box works by messages and needs no foreground window. The click is real
    // input and does, so the window is brought to the front before it, and before PaintsAt, whose
    // answer windows lying on top could change.
    const std::optional<POINT> box = CloseBoxPoint(window);
    winread::BringToFront(window);
    if (box && PaintsAt(window, *box)) {
        winread::Click(GetDesktopWindow(), *box);
        return "closed with a click on the close box at " + std::to_string(box->x) + "," + std::to_string(box->y);
    }
    // Posted, not sent: a sent message would hold the inspector until the program had finished
    // handling the close, and the time limit in CloseAndWait would not cover that.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return box ? "closed through the system command SC_CLOSE: the frame at the close box (" + std::to_string(box->x) +
                     "," + std::to_string(box->y) + ") is not the window's to paint (a window manager draws it)"
               : "closed through the system command SC_CLOSE: no point of the caption answers HTCLOSE";
}

// The close and what followed: the exit code, or that the program still runs.
struct Closing {
    // Goes into the report and the page, and also ends the "still running" text below.
    std::string way;
    inspect::Reading exitCode;  // "0", or "still running 10 s after it was closed ..."
};

// A program that does not exit in time yields a sentence in place of a number, so a comparison
// with an expected "0" fails and shows the reason by itself. Codes print as unsigned decimals:
// 0xC0000005 reads 3221225477.
Closing CloseAndWait(const winread::Process& program, HWND window) {
    Closing closing;
    closing.way = CloseAsUser(window);
    DWORD code = 0;
    closing.exitCode = inspect::Read(program.WaitForExit(10000, &code) ? std::to_string(code)
                                                                       : "still running 10 s after it was " + closing.way);
    return closing;
}

// Holds each fact of the given section against the one exit code reading, so that section can
// state nothing but the exit code. The way of closing is returned for the page's header.
std::string CloseAndCheckExit(const winread::Process& program, HWND window, const inspect::ExpectedControl& expected,
                              inspect::Report& report) {
    const Closing closing = CloseAndWait(program, window);
    report.Control(expected.name).note = closing.way;
    for (const auto& [fact, value] : expected.facts) report.Compare(expected.name, fact, value, closing.exitCode);
    return closing.way;
}

// Writes the bytes by length, not through a format string, so a percent sign in a title or path is
// harmless. The flush lets the lines of a long motion run appear as they come, even when the
// output goes to a pipe.
void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// The motion half of a run, entered from Inspect with the program found and the expectation
// scaled. It needs options.motion engaged, takes from heading just what Inspect has filled in by
// then (program, screen, conditions, identity, baseline warning), and returns the exit code.
int Motion(const Options& options, const winread::Process& program, HWND window, const inspect::ReaderFile& reader,
           const std::vector<inspect::ExpectedControl>& expected, const std::vector<inspect::ExpectedControl>& asWritten,
           const inspect::Report& heading, const std::optional<inspect::Baseline>& baseline) {
    // The controls' windows, found as the inspection finds them; its facts are not kept.
    inspect::Report scratch;
    const inspect::ControlWindows windows =
        inspect::InspectWindow(program.Handle(), window, expected, inspect::InProcessFacts{}, inspect::AccessibleTree{}, scratch);
    // Tested before any input is sent: if the controls stand where the unscaled layout puts them,
    // the place checks would report them again and again, burying other differences.
    const std::string unscaled = inspect::LaidOutAsWritten(windows, expected, asWritten);
    if (!unscaled.empty())
        throw std::runtime_error("a motion run at the ratio " + heading.identity.ratio + " on a program that does not scale: " +
                                 unscaled);
    // A copy, because the pictures path is made full here and options is const. The running motion
    // keeps a reference to this object, so it must outlive RunMotion.
    inspect::MotionOptions motion = *options.motion;
    wchar_t full[MAX_PATH * 2] = {};
    GetFullPathNameW(motion.pictures.c_str(), MAX_PATH * 2, full, nullptr);
    motion.pictures = full;
    const inspect::PointerWatch pointer(program.Handle(), window, reader);
    // With --json, standard output carries the JSON alone, so this heading and the progress lines
    // below are left out.
    if (!options.json) {
        std::string conditions;
        for (const auto& [name, text] : heading.conditions) conditions += "  " + name + ": " + text + "\n";
        if (!heading.baselineWarning.empty()) conditions += "warning: " + heading.baselineWarning + "\n";
        Print("tamarin-inspect: " + heading.program + "\nscreen: " + heading.screen + "\nconditions:\n" + conditions +
              "motion: seed " +
              std::to_string(motion.seed) + ", " + std::to_string(motion.steps) + " steps, a check after every " +
              std::to_string(motion.every) + (motion.every == 1 ? " step" : " steps") + "; pictures go to " +
              inspect::Utf8(motion.pictures) + "\n  (repeat with: --motion " + std::to_string(motion.seed) +
              " --steps " + std::to_string(motion.steps) + " --every " + std::to_string(motion.every) +
              ")\npointer notices: " + inspect::PointerNoticesLine(pointer) + "\n\n");
    }
    // Held around the run because pictures are saved during it. If the run throws, the optional's
    // destructor releases it.
    std::optional<winread::Held<bool>> com(winread::StartCom());  // the pictures' imaging component
    const inspect::MotionRun run = inspect::RunMotion(program.Handle(), window, pointer, windows, expected, motion,
                                                      [&](const std::string& text) {
                                                          if (!options.json) Print(text + "\n");
                                                      });
    com.reset();
    inspect::PageHeader header = inspect::HeaderFor(program.Handle(), heading.program, heading.screen);
    header.conditions = heading.conditions;
    header.warning = heading.baselineWarning;
    // A started program is closed and must exit with code 0, as at rest: the
    // expectation's Program section says so.
    std::string exitFailure;
    // Several differing facts still make one failure, the last one found, and it adds one to the
    // exit code however many there are.
    if (options.start) {
        const Closing closing = CloseAndWait(program, window);
        header.closed = closing.way;
        for (const auto& control : expected)
            if (control.name == "Program")
                for (const auto& [fact, value] : control.facts)
                    if (*closing.exitCode.value != value)
                        exitFailure = fact + ": differs: expected \"" + value + "\", got \"" + *closing.exitCode.value + "\"";
        if (!exitFailure.empty()) header.closed += "; " + exitFailure;
    }
    std::optional<inspect::MotionMarks> marks;
    // Without a baseline the marks stay empty, and all differences count below.
    if (baseline) marks = inspect::MarkMotion(*baseline, run);
    winread::Json json = inspect::MotionJson(heading.program, motion, run);
    json["identity"] = heading.identity.AsJson();
    json["conditions"] = heading.conditionsJson;
    if (marks) {
        // Set before the call, so that MarkMotionJson receives marks that already carry the
        // warning.
        marks->warning = heading.baselineWarning;
        inspect::MarkMotionJson(*marks, json);
    }
    if (options.start) json["closed"] = {{"how", header.closed}, {"exit code", exitFailure.empty() ? "ok" : exitFailure}};
    header.summary = inspect::MotionSummary(motion, run);
    if (!exitFailure.empty()) header.summary += "; after the close, " + exitFailure;
    if (marks) header.summary += "; " + marks->Line();
    // Printed before the folder is written: if writing it fails, the result is already on standard
    // output, although the exit code becomes 255.
    Print(options.json ? winread::JsonText(json) : header.summary + "\n");
    if (options.report)
        inspect::WriteReportFolder(*options.report, "motion", header, json,
                                   inspect::MotionPageHtml(header, run, marks ? &*marks : nullptr));
    // Five differences of which two are new, plus a failed exit, give 3 with a baseline and 6
    // without. The failed exit counts even with a baseline.
    const size_t counted = (marks ? static_cast<size_t>(marks->Count(inspect::Seen::New)) : run.differences.size()) +
                           (exitFailure.empty() ? 0 : 1);
    return static_cast<int>(std::min<size_t>(counted, 254));
}

// Runs in a fixed order: options that can fail early, then the program, then the readings that
// scale the expectation, and from there either the motion run or the inspection at rest. At rest,
// what needs a live window comes before the close, and the report is explained, marked and printed
// after it.
int Inspect(const Options& options) {
    const std::vector<inspect::ExpectedControl> written = inspect::ParseExpectation(inspect::EmbeddedExpectation());
    const inspect::WrittenLayout layout = inspect::WrittenLayoutOf(written);
    const inspect::ScreenScale scale = inspect::MeasureScreen(layout);
    std::vector<inspect::ExpectedControl> expected;
    // Looks in expected at the time of the call, so it finds nothing until the scaled expectation
    // is assigned below. The pointer it returns leads into that vector, which must not change
    // while the pointer is in use.
    auto section = [&](const char* name) -> const inspect::ExpectedControl* {
        for (const auto& control : expected)
            if (control.name == name) return &control;
        return nullptr;
    };

    // Made before the program is started or attached to, and so removed after it
    // has ended (a started program is ended when `program` goes).
    inspect::ReaderFile reader;
    std::optional<winread::Process> program;
    HWND window = nullptr;
    inspect::Report report;
    // A baseline or a folder that cannot be used stops the inspection before it starts.
    std::optional<inspect::Baseline> baseline;
    if (options.baseline) baseline = inspect::ReadBaseline(*options.baseline, options.motion ? "motion" : "at rest");
    // A motion run writes its pictures into the folder as it goes, so a folder it
    // cannot write stops it before it starts; at rest the text report comes first
    // and then the folder's error.
    std::optional<inspect::ReportFolderError> folderError;
    if (options.report) {
        try {
            inspect::MakeReportFolder(*options.report);
        } catch (const inspect::ReportFolderError& error) {
            if (options.motion) throw;
            folderError = error;
        }
    }
    if (options.start) {
        wchar_t full[MAX_PATH * 2] = {};
        GetFullPathNameW(options.start->c_str(), MAX_PATH * 2, full, nullptr);
        program.emplace(full);
        window = program->WaitForMainWindow();
        if (!window) throw std::runtime_error("the started program shows no window \"Form1\"");
        report.program = inspect::Utf8(full) + " (started, process " + std::to_string(program->Id()) + ")";
        // The readings below scale the expectation, so a program that has just started is left to
        // settle first.
        winread::Settle(program->Handle());
    } else {
        DWORD processId = 0;
        window = FindRunningProgram(&processId);
        if (!window) throw std::runtime_error("no running Tamarin1.exe with a visible window \"Form1\"");
        program.emplace(winread::Process::Attach(processId));
        report.program = inspect::Utf8(winread::ImagePathOf(program->Handle()).Get()) + " (process " +
                         std::to_string(processId) + ")";
    }

    const inspect::LiveWindow live = inspect::ReadLiveWindow(program->Handle(), window, layout, scale);
    expected = inspect::ScaleExpectation(written, layout, scale, live);
    // What a program that does not scale shows: the layout as written.
    const std::vector<inspect::ExpectedControl> asWritten =
        inspect::ScaleExpectation(written, layout, inspect::AsWritten(layout), live);
    report.screen = scale.Describe();
    const inspect::Conditions conditions = inspect::ReadConditions(program->Handle(), window, layout, scale);
    report.conditions = conditions.Lines();
    report.conditionsJson = conditions.AsJson();
    // The identity tells CheckIdentity what kind of run this is and under which conditions; a null
    // motion stands for a run at rest.
    report.identity = inspect::IdentityFor(conditions, options.motion ? &*options.motion : nullptr, options.behaviour);
    if (baseline) report.baselineWarning = inspect::CheckIdentity(*baseline, report.identity);
    // The two kinds of run part here. The report holds no facts yet, just its heading.
    if (options.motion) return Motion(options, *program, window, reader, expected, asWritten, report, baseline);

    // Read first, because both the accessibility reading and the comparison of the window are
    // given these facts.
    const inspect::InProcessFacts inside = inspect::ReadInProcess(program->Handle(), window, reader);
    const inspect::AccessibleReading accessible = inspect::ReadAccessibility(window, inside);
    const inspect::ControlWindows windows =
        inspect::InspectWindow(program->Handle(), window, expected, inside, accessible.tree, report);
    // A section missing from the expectation skips its step here and for the behaviour; a missing
    // Program section stops the run when the program was started.
    if (const auto* accessibility = section("Accessibility"))
        inspect::CompareAccessibility(window, accessible, *accessibility, windows, report);
    // The picture at rest, before any input.
    std::optional<inspect::RestPicture> picture;
    // Filled for a run with --report and nothing else, so further down it also serves as the test
    // for writing the folder.
    if (options.report) picture = inspect::TakeWindowPicture(window, windows, report);
    if (options.behaviour) {
        if (const auto* behaviour = section("Behaviour"))
            inspect::CheckBehaviour(program->Handle(), window, windows, *behaviour, report);
    }
    std::string closed;
    if (options.start) {
        const auto* programSection = section("Program");
        if (!programSection) throw std::runtime_error("the expectation has no section [Program] for the exit code");
        closed = CloseAndCheckExit(*program, window, *programSection, report);
    }
    // Explaining and marking work on the finished report, so a comparison added after these two
    // lines would be neither explained nor marked.
    inspect::ExplainByConditions(conditions, asWritten, report);
    if (baseline) inspect::MarkAgainst(*baseline, report);

    // Built even for JSON output, since its last line becomes the page's summary below.
    const std::string text = inspect::AsText(report);
    Print(options.json ? winread::JsonText(inspect::AsJson(report)) : text);
    // Held back until the report was printed. It ends the run with 255 instead of a count, and
    // nothing is written to the folder.
    if (folderError) throw *folderError;
    if (picture) {
        inspect::SaveWindowPicture(*picture, *options.report);
        inspect::PageHeader header = inspect::HeaderFor(program->Handle(), report.program, report.screen);
        header.conditions = report.conditions;
        header.warning = report.baselineWarning;
        header.closed = closed.empty() ? "left running (attached to, not started)" : closed;
        // Takes the last line of the text, which ends in a line break; the search starts before
        // that break. For "a\nb\n" it starts at index 2, finds the break at 1 and leaves "b\n",
        // and pop_back then drops the break. A text of one line is taken whole, because npos + 1
        // is 0.
        header.summary = text.substr(text.find_last_of('\n', text.size() - 2) + 1);
        header.summary.pop_back();
        inspect::WriteReportFolder(*options.report, "at rest", header, inspect::AsJson(report),
                                   inspect::PageHtml(header, report, picture->page));
    }
    return inspect::ExitCodeFor(report);
}

}  // namespace

// Errors go to the error stream, so standard output holds nothing but the report. The handler for
// std::exception must stay last: BadValue derives from it and would otherwise be caught there.
int wmain(int argc, wchar_t** argv) {
    // Print writes UTF-8 bytes as they are, so the console must be switched before the first
    // output.
    SetConsoleOutputCP(CP_UTF8);
    try {
        const Options options = ParseOptions(argc, argv);
        if (options.help) {
            Print(kUsage);
            return 0;
        }
        return Inspect(options);
    } catch (const inspect::BadBaseline& error) {
        std::fprintf(stderr, "tamarin-inspect: %s\n", error.what());
    } catch (const BadValue& error) {
        std::fprintf(stderr, "tamarin-inspect: %s\n", error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tamarin-inspect: %s\n", error.what());
    }
    return kCannotInspect;
}
