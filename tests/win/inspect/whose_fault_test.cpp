// Whose fault: tamarin-inspect --motion runs the same seeds against Tamarin1 and
// against the hand-written raw program (bench/raw_form.cpp), which builds the same
// window with the platform's API alone. While both are in step (the same frame and
// scroll position at every check), a difference from a full repaint that Tamarin1
// shows and the raw program, at the same step and in the same control or an
// overlapping rectangle, does not is ours and fails; one both show there is the
// platform's and is listed. A control out of place is ours. (The raw program does not
// scale: at a ratio other than 1 the inspector refuses its motion run, and so does
// this test.)
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "inspect/facts.h"
#include "tests/win/harness/harness.h"
#include "winread/json.h"

namespace {

struct Difference {
    int step = 0;
    std::string what;
    std::vector<std::string> controls;  // under its rectangle
    RECT rect{};                        // in the window's coordinates; empty for one out of place
    std::string line;  // as the inspector gave it (its JSON)
};

// The inspector's place, "left,top widthxheight"; empty where there is none.
RECT PlaceRect(const std::string& text) {
    const std::optional<inspect::PlaceBox> box = inspect::ParsePlace(text);
    return box ? box->Rect() : RECT{};
}

struct MotionResult {
    DWORD exitCode = 0;
    std::string output;
    int checks = -1;
    std::vector<Difference> differences;
    std::vector<std::string> states;  // the frame and scroll position at each check
    std::vector<std::string> events;  // the line of each check, with its events
};

MotionResult RunMotion(const std::wstring& program, unsigned seed, int steps, int every, const std::wstring& tag) {
    const char* artifacts = std::getenv("TAMARIN_ARTIFACTS");
    const std::wstring pictures = (artifacts ? std::wstring(artifacts, artifacts + std::strlen(artifacts)) : L".") +
                                  L"/motion-" + tag + L"-" + std::to_wstring(seed);
    const harness::InspectorRun run = harness::RunInspector(
        L"--start \"" + harness::BuildPath(program) + L"\" --json --motion " + std::to_wstring(seed) + L" --steps " +
            std::to_wstring(steps) + L" --every " + std::to_wstring(every) + L" --pictures \"" + pictures + L"\"",
        300000);
    MotionResult result;
    result.exitCode = run.exitCode;
    result.output = run.output;
    if (run.exitCode == 255) return result;  // no report: the caller fails with the output
    const winread::Json report = winread::Json::parse(run.output, nullptr, /*allow_exceptions=*/false);
    if (report.is_discarded()) {
        ADD_FAILURE() << "the inspector's output is no JSON:\n" << run.output;
        return result;
    }
    result.checks = report.value("checks", -1);
    for (const winread::Json& d : report.at("differences"))
        result.differences.push_back({d.at("step").get<int>(), d.at("what").get<std::string>(),
                                      d.at("controls").get<std::vector<std::string>>(),
                                      PlaceRect(d.at("rect").get<std::string>()), d.dump()});
    for (const winread::Json& state : report.at("states")) {
        result.states.push_back("check " + std::to_string(state.at("check").get<int>()) + ": frame " +
                                state.at("frame").get<std::string>() + ", scroll " + state.at("scroll").get<std::string>());
        result.events.push_back(state.dump());
    }
    return result;
}

// The raw program's difference from a full repaint at the same step as ours and in
// the same place: a control both name, or rectangles that overlap. A difference of
// the raw program elsewhere at that step says nothing about ours.
const Difference* RawAtTheSamePlace(const std::vector<Difference>& raw, const Difference& ours) {
    for (const Difference& d : raw) {
        if (d.step != ours.step || d.what != "differs from a full repaint") continue;
        RECT both{};
        if (IntersectRect(&both, &d.rect, &ours.rect)) return &d;
        for (const std::string& control : d.controls)
            for (const std::string& mine : ours.controls)
                if (control == mine) return &d;
    }
    return nullptr;
}

// The planted case: at the same step the raw program differs in one control and
// Tamarin1 in another; Tamarin1's is ours. In the same control, or where the
// rectangles overlap, it is the platform's.
TEST(WhoseFault, ExcusedOnlyInTheSameControlOrPlace) {
    const Difference raw{12, "differs from a full repaint", {"Button1"}, RECT{48, 60, 123, 85}, ""};
    const struct {
        const char* name;
        Difference ours;
        bool platforms;
    } cases[] = {
        {"another control, apart", {12, "differs from a full repaint", {"Memo1"}, RECT{8, 130, 153, 171}, ""}, false},
        {"the same control", {12, "differs from a full repaint", {"Button1"}, RECT{50, 62, 60, 70}, ""}, true},
        {"an overlapping rectangle", {12, "differs from a full repaint", {"Form1 (its frame, menu bar or scroll bars)"},
                                      RECT{100, 50, 200, 70}, ""}, true},
        {"the same control at another step", {13, "differs from a full repaint", {"Button1"}, RECT{48, 60, 123, 85}, ""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.platforms, RawAtTheSamePlace({raw}, c.ours) != nullptr) << c.name;
}

// Steps and checks per seed are kept small for the time budget; the seeds are
// fixed so that a failure can be repeated with the inspector alone.
const unsigned kSeeds[] = {101, 202, 303};
constexpr int kSteps = 60;
constexpr int kEvery = 5;
// Runs that part early judge little: each seed must keep both in step for at least
// this share of its checks, or it fails naming the check where they parted.
constexpr int kChecksInStep = kSteps / kEvery / 2;

TEST(WhoseFault, TamarinDiffersOnlyWhereTheRawProgramDoesToo) {
    for (unsigned seed : kSeeds) {
        const MotionResult ours = RunMotion(L"Tamarin1.exe", seed, kSteps, kEvery, L"tamarin");
        const MotionResult raw = RunMotion(L"bench/raw_form.exe", seed, kSteps, kEvery, L"raw");
        // Both runs must have run: an exit code of 255 means the run did not.
        ASSERT_NE(255u, ours.exitCode) << ours.output;
        ASSERT_NE(255u, raw.exitCode) << raw.output;
        ASSERT_EQ(ours.differences.size(), ours.exitCode) << ours.output;
        ASSERT_EQ(kSteps / kEvery, ours.checks) << ours.output;
        // The same step is the same situation only while both windows have the same
        // frame and scroll position; after the runs part (the raw program does not
        // scroll by the wheel, for one) a difference is listed, not judged.
        ASSERT_EQ(static_cast<size_t>(kSteps / kEvery), ours.states.size()) << ours.output;
        ASSERT_EQ(ours.states.size(), raw.states.size()) << raw.output;
        int partedAt = kSteps + 1;
        for (size_t i = 0; i < ours.states.size() && partedAt > kSteps; ++i)
            if (ours.states[i] != raw.states[i]) {
                partedAt = static_cast<int>(i + 1) * kEvery;
                std::printf("seed %u: the runs parted at %s\n  Tamarin1:        %s\n  the raw program: %s\n", seed,
                            ours.states[i].substr(0, ours.states[i].find(':')).c_str(), ours.events[i].c_str(),
                            raw.events[i].c_str());
                if (static_cast<int>(i) < kChecksInStep)
                    ADD_FAILURE() << "seed " << seed << ": the runs parted at check " << i + 1 << " (step " << partedAt
                                  << "), before " << kChecksInStep << " of the " << ours.states.size()
                                  << " checks were in step, so too little was judged\n  Tamarin1:        "
                                  << ours.states[i] << "\n  the raw program: " << raw.states[i];
            }

        int platform = 0;
        for (const Difference& d : ours.differences) {
            if (d.what == "differs from a full repaint")
                if (const Difference* same = RawAtTheSamePlace(raw.differences, d)) {
                    ++platform;
                    std::printf("seed %u, step %d: the platform's (the raw program too, there: %s): %s\n", seed, d.step,
                                same->line.c_str(), d.line.c_str());
                    continue;
                }
            if (d.step >= partedAt) {
                std::printf("seed %u, step %d: not judged, the runs had parted: %s\n", seed, d.step, d.line.c_str());
                continue;
            }
            ADD_FAILURE() << "seed " << seed << ", step " << d.step << ": Tamarin1 only (ours): " << d.line
                          << "\n(repeat: tamarin-inspect --start Tamarin1.exe --motion " << seed << " --steps " << kSteps
                          << " --every " << kEvery << ")";
        }
        std::printf("seed %u: Tamarin1 %zu differences (%d the platform's, %zu ours), the raw program %zu\n", seed,
                    ours.differences.size(), platform, ours.differences.size() - platform, raw.differences.size());
    }
}

}  // namespace
