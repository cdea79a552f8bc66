/*
 * Collects the circumstances of a run that can alter what is read (the font really given, who
 * paints the frame, theme, architectures, platform, screen) and uses them to account for
 * differences. ReadConditions fills one Conditions, whose methods turn it into report lines or
 * JSON, while IdentityFor cuts it down to what a baseline is compared by. ExplainByConditions runs
 * on a report whose facts already have outcomes and ties some of them to a condition.
 * LaidOutAsWritten needs no Conditions: it measures the live windows against the scaled and the
 * written expectation. A probe of the frame, theme, architecture or platform that fails says so in
 * its text.
 */
#include "inspect/conditions.h"

#include <algorithm>

#include "inspect/facts.h"
#include "winread/held.h"

namespace inspect {

namespace {

// The font file's own family name of the font selected into the device context, or
// "" where the font has no outline.
std::wstring OutlineFamily(HDC dc) {
    // Called without a buffer this returns the size needed, names included, since the strings lie
    // behind the structure. It is 0 for a bitmap font, which has no outline metrics.
    const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (!size) return {};
    std::vector<char> buffer(size);
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (!GetOutlineTextMetricsW(dc, size, metrics)) return {};
    // The field is typed as a pointer but holds the byte offset of the name from the start of the
    // buffer, so it is checked against the size before it is used.
    const auto offset = reinterpret_cast<size_t>(metrics->otmpFamilyName);
    if (!offset || offset >= size) return {};
    return reinterpret_cast<const wchar_t*>(buffer.data() + offset);
}

// Who draws the frame: where a window manager draws it, the platform leaves the
// window no part of its caption to paint.
std::string FrameDrawnBy(HWND form) {
    if (!form) return "not read (no window)";
    RECT rect{};
    GetWindowRect(form, &rect);
    const int middle = (rect.left + rect.right) / 2;
    // Goes down the middle column of the window's top 60 pixel rows until one answers as caption,
    // which passes over a resizing border of whatever thickness.
    for (int y = rect.top; y < rect.top + 60; ++y) {
        // WM_NCHITTEST takes screen coordinates, which is what GetWindowRect gave.
        if (SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(middle, y)) != HTCAPTION) continue;
        HDC window = GetWindowDC(form);
        if (!window) return "not read (GetWindowDC failed, " + winread::SystemError(GetLastError()) + ")";
        const winread::Held<HDC> dc(window, [form](HDC held) { ReleaseDC(form, held); });
        // The window's device context counts from the window's own top left corner: with left 100
        // and right 500 the middle is 300 on the screen but 200 here. PtVisible tests the clipping
        // region, so a caption the window may not paint gives false.
        const bool painted = PtVisible(dc.Get(), middle - rect.left, y - rect.top);
        return painted ? "the platform (the window paints its caption)"
                       : "not the window: the platform leaves its caption to a window manager (a managed window)";
    }
    return "not read (no point of the window's top answers HTCAPTION)";
}

// The library is loaded at run time, so a platform without it yields a text instead of a failure
// to start.
std::string Theme() {
    HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    if (!uxtheme) return "none (no uxtheme.dll)";
    using IsThemeActiveFunction = BOOL(WINAPI*)();
    using ThemeNameFunction = HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
    auto active = reinterpret_cast<IsThemeActiveFunction>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "IsThemeActive")));
    auto name = reinterpret_cast<ThemeNameFunction>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "GetCurrentThemeName")));
    std::string out;
    if (!active || !active()) {
        out = "none (classic controls)";
    } else {
        wchar_t file[MAX_PATH] = {}, colour[128] = {};
        if (name && SUCCEEDED(name(file, MAX_PATH, colour, 128, nullptr, 0))) {
            std::wstring path = file;
            // Only the file name of the theme's path is kept; where there is no separator, npos +
            // 1 is 0 and the whole string stays.
            out = Utf8(path.substr(path.find_last_of(L"\\/") + 1)) + (colour[0] ? ", " + Utf8(colour) : "");
        } else {
            out = "active, its name unreadable (GetCurrentThemeName)";
        }
    }
    // Both function pointers lead into this library, so it is let go only after the last call
    // through them.
    FreeLibrary(uxtheme);
    return out;
}

bool Is64BitPlatform() {
#ifdef _WIN64
    return true;
#else
    BOOL wow = FALSE;
    // A 32-bit process runs under WOW64 exactly when the platform beneath it is 64-bit.
    return IsWow64Process(GetCurrentProcess(), &wow) && wow;
#endif
}

}  // namespace

std::string ArchitectureOf(HANDLE program) {
    if (!program) return "not read (no program)";
    // This has to come before the WOW64 question: on a 32-bit platform no process runs under
    // WOW64, and the answer "no" would be taken for x86-64 below.
    if (!Is64BitPlatform()) return "32-bit x86";
    BOOL wow = FALSE;
    if (!IsWow64Process(program, &wow)) return "not read (IsWow64Process failed, error " + std::to_string(GetLastError()) + ")";
    return wow ? "32-bit x86" : "x86-64";
}

std::string InspectorArchitecture() {
#ifdef _WIN64
    return "x86-64";
#else
    return "32-bit x86";
#endif
}

std::string PlatformName() {
    std::string name;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    using WineVersion = const char*(__cdecl*)();
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    // Wine's ntdll exports this function and Windows' does not, so finding it tells the two apart.
    // The Windows version that Wine presents is still added after it.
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

// Left unreduced, so both heights can be read from it: 16 and 13 give "16/13".
std::string Conditions::Ratio() const { return std::to_string(zeroHeight) + "/" + std::to_string(textHeight); }

bool Conditions::FontHasWrittenMetrics() const {
    // MulDiv rounds to the nearest whole number: a text height of 13 written at 96 pixels per inch
    // becomes 19.5 at 144, so the "0" must be 20 high. A true result means that the resolution
    // alone accounts for the ratio, which ExplainByConditions relies on to name the cause.
    return zeroHeight == MulDiv(textHeight, pixelsPerInch, writtenPixelsPerInch);
}

std::string Conditions::FontLine() const {
    const int written = MulDiv(textHeight, pixelsPerInch, writtenPixelsPerInch);
    const std::string at = pixelsPerInch == writtenPixelsPerInch ? "" : " at " + std::to_string(pixelsPerInch) + " pixels per inch";
    const std::string metrics = FontHasWrittenMetrics()
                                    ? "\"0\" is " + std::to_string(zeroHeight) + " px high as written" + at
                                    : "\"0\" is " + std::to_string(zeroHeight) + " px high against " + std::to_string(written) + at;
    if (fontIsAsked) return fontGiven + ", the face asked for; " + metrics;
    // The alias is told only where the name the platform reports for the font differs from the
    // family in the font file.
    const std::string alias = fontAlias.empty() || fontAlias == fontGiven ? "" : " (named " + fontAlias + " by a substitution)";
    return fontAsked + " is not on this platform: " + fontGiven + " stands in" + alias + "; " + metrics;
}

std::vector<std::pair<std::string, std::string>> Conditions::Lines() const {
    return {{"font", FontLine()},
            {"ratio", Ratio() + " at " + std::to_string(pixelsPerInch) + " pixels per inch (written for " +
                          std::to_string(textHeight) + "/" + std::to_string(textHeight) + " at " +
                          std::to_string(writtenPixelsPerInch) + ")"},
            {"frame drawn by", frame},
            {"theme", theme},
            {"architectures", "program " + programArchitecture + ", inspector " + inspectorArchitecture},
            {"platform", platform},
            {"screen size", screen}};
}

winread::Json Conditions::AsJson() const {
    return {{"font asked", fontAsked},
            {"font given", fontGiven},
            {"font named", fontAlias},
            {"font is the face asked for", fontIsAsked},
            {"font", FontLine()},
            {"zero height", zeroHeight},
            {"text height", textHeight},
            {"ratio", Ratio()},
            {"pixels per inch", pixelsPerInch},
            {"frame drawn by", frame},
            {"theme", theme},
            {"program architecture", programArchitecture},
            {"inspector architecture", inspectorArchitecture},
            {"platform", platform},
            {"screen size", screen}};
}

Conditions ReadConditions(HANDLE program, HWND form, const WrittenLayout& layout, const ScreenScale& scale) {
    Conditions conditions;
    conditions.fontAsked = Utf8(layout.fontFace);
    conditions.pixelsPerInch = scale.pixelsPerInch;
    conditions.writtenPixelsPerInch = layout.pixelsPerInch;
    conditions.zeroHeight = scale.zeroHeight;
    conditions.textHeight = scale.textHeight;
    // The face the platform gives this process for the form's font, as it gives the
    // program: the same platform, the same request.
    const winread::Held<HDC> screen = winread::ClientDc(nullptr);
    const winread::Held<HFONT> font = FormFont(layout, scale);
    const winread::Held<HGDIOBJ> selected = winread::Selected(screen.Get(), font.Get());
    wchar_t alias[LF_FACESIZE] = {};
    GetTextFaceW(screen.Get(), LF_FACESIZE, alias);
    const std::wstring family = OutlineFamily(screen.Get());
    conditions.fontAlias = Utf8(alias);
    // A font without an outline has no family name to read, so the name from GetTextFaceW stands
    // in and the two fields are equal.
    conditions.fontGiven = family.empty() ? conditions.fontAlias : Utf8(family);
    // The closing TRUE ignores case, so "tahoma" given for "Tahoma" still counts as the face asked
    // for.
    conditions.fontIsAsked = CompareStringOrdinal(conditions.fontGiven.empty() ? L"" : Wide(conditions.fontGiven).c_str(), -1,
                                                  layout.fontFace.c_str(), -1, TRUE) == CSTR_EQUAL;
    conditions.frame = FrameDrawnBy(form);
    conditions.theme = Theme();
    conditions.programArchitecture = ArchitectureOf(program);
    conditions.inspectorArchitecture = InspectorArchitecture();
    conditions.platform = PlatformName();
    conditions.screen = std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN));
    return conditions;
}

// A null motion means a run at rest; seed, steps and interval then keep the defaults of
// RunIdentity. The kind must be spelled as ReadBaseline expects it.
RunIdentity IdentityFor(const Conditions& conditions, const MotionOptions* motion, bool behaviour) {
    RunIdentity identity;
    identity.kind = motion ? "motion" : "at rest";
    identity.options = behaviour ? "--behaviour" : "";
    if (motion) {
        identity.seed = motion->seed;
        identity.steps = motion->steps;
        identity.every = motion->every;
    }
    identity.programArchitecture = conditions.programArchitecture;
    identity.pixelsPerInch = conditions.pixelsPerInch;
    identity.ratio = conditions.Ratio();
    return identity;
}

void ExplainByConditions(const Conditions& conditions, const std::vector<ExpectedControl>& asWritten, Report& report) {
    // Both are indexes into report.explanations, with -1 while the condition does not hold. Each
    // is taken as the size just before its push_back, which is the place the new entry gets.
    int ratio = -1, architecture = -1;
    if (conditions.zeroHeight != conditions.textHeight) {
        ratio = static_cast<int>(report.explanations.size());
        const std::string cause = conditions.FontHasWrittenMetrics()
                                      ? "the screen's " + std::to_string(conditions.pixelsPerInch) + " pixels per inch"
                                      : conditions.FontLine();
        report.explanations.push_back(
            {"the ratio " + conditions.Ratio(),
             cause + ": each of these reads as written for a ratio of " + std::to_string(conditions.textHeight) + "/" +
                 std::to_string(conditions.textHeight) + "; the program lays out its window as written and does not scale"});
    }
    if (conditions.programArchitecture != conditions.inspectorArchitecture) {
        architecture = static_cast<int>(report.explanations.size());
        report.explanations.push_back(
            {"an inspector of the other architecture",
             "the program is " + conditions.programArchitecture + ", the inspector " + conditions.inspectorArchitecture +
                 ": what is read inside the program (the reader library) cannot be read across"});
    }
    for (ControlReport& control : report.controls) {
        const ExpectedControl* written = nullptr;
        for (const ExpectedControl& section : asWritten)
            if (section.name == control.name) written = &section;
        for (FactLine& fact : control.facts) {
            if (fact.outcome == Outcome::Differs && ratio >= 0 && written) {
                if (const std::string* value = written->Fact(fact.fact)) {
                    // The fact differs from the scaled expectation but equals the written one, so
                    // the ratio is the cause. A value that matches neither stays unexplained.
                    if (*value == fact.got) fact.explainedBy = ratio;
                } else if (fact.fact == "rect" && written->Fact("docked") && written->Fact("height")) {
                    // A bar docked across the form's full width, as written: its
                    // height, at the client area's left edge (the top one at its top).
                    const std::optional<PlaceBox> got = ParsePlace(fact.got);
                    // This is reached only where the written section gives no "rect" of its own.
                    // The width is not compared: a bar written as docked at the top with height 25
                    // is explained when it lies at left 0, top 0 and is 25 high, whatever its
                    // width.
                    if (got && got->left == 0 && std::to_string(got->height) == *written->Fact("height") &&
                        (*written->Fact("docked") != "top, full width" || got->top == 0))
                        fact.explainedBy = ratio;
                }
            } else if (fact.outcome == Outcome::Unreadable && architecture >= 0 &&
                       fact.why.find("architecture") != std::string::npos) {
                // The choice hangs on the word "architecture" in the reason, so rewording that
                // reason where it is made would lose the link.
                fact.explainedBy = architecture;
            }
        }
    }
}

// Returns "" unless at least one control lies at its written place and none at its scaled one.
// With 12 at the written place and 0 at the scaled one the message comes back; a single control at
// its scaled place is enough to suppress it.
std::string LaidOutAsWritten(const ControlWindows& windows, const std::vector<ExpectedControl>& expected,
                             const std::vector<ExpectedControl>& asWritten) {
    int asWrittenCount = 0, asExpected = 0;
    std::string example;
    for (const ExpectedControl& control : expected) {
        const std::string* scaled = control.Fact("rect");
        const ExpectedControl* written = nullptr;
        for (const ExpectedControl& section : asWritten)
            if (section.name == control.name) written = &section;
        const std::string* plain = written ? written->Fact("rect") : nullptr;
        const auto found = windows.find(control.name);
        // A control whose written and scaled places are the same text cannot tell the two layouts
        // apart, so it counts for neither.
        if (!scaled || !plain || *scaled == *plain || found == windows.end() || !found->second) continue;
        // GA_PARENT gives the real parent, whereas GetParent may give an owner.
        HWND parent = GetAncestor(found->second, GA_PARENT);
        if (!parent || !control.parent.size()) continue;
        RECT rect{};
        if (!GetWindowRect(found->second, &rect)) continue;
        // Turns the screen rectangle into the parent's client coordinates, both corners at once,
        // so that Place's text can be compared with the expected one.
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
        const std::string live = Place(rect);
        if (live == *scaled) ++asExpected;
        if (live == *plain) {
            ++asWrittenCount;
            if (example.empty()) example = control.name + " lies at " + live + ", expected at " + *scaled;
        }
    }
    if (asExpected > 0 || asWrittenCount == 0) return "";
    return "its window is laid out as written, not scaled (" + std::to_string(asWrittenCount) + " controls; " + example +
           "); at this ratio it is no fair stand-in, and every control would be out of place: run it where the "
           "ratio is 1 (the form's font with its written metrics, at the written pixels per inch)";
}

}  // namespace inspect
