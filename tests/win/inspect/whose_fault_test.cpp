// Whose fault: tamarin-inspect --motion runs the same seeds against Tamarin1 and
// against the hand-written raw program (bench/raw_form.cpp), which builds the same
// window with the platform's API alone. While both are in step (the same frame and
// scroll position at every check), a difference from a full repaint that Tamarin1
// shows and the raw program, at the same step, does not is ours and fails; one both
// show is the platform's and is listed. A control out of place is ours.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/win/harness/harness.h"
#include "winread/json.h"

namespace {

struct Difference {
    int step = 0;
    std::string what;
    std::string line;  // as the inspector gave it (its JSON)
};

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
        result.differences.push_back({d.at("step").get<int>(), d.at("what").get<std::string>(), d.dump()});
    for (const winread::Json& state : report.at("states")) {
        result.states.push_back("check " + std::to_string(state.at("check").get<int>()) + ": frame " +
                                state.at("frame").get<std::string>() + ", scroll " + state.at("scroll").get<std::string>());
        result.events.push_back(state.dump());
    }
    return result;
}

bool RepaintDifferenceAt(const MotionResult& result, int step) {
    for (const Difference& d : result.differences)
        if (d.step == step && d.what == "differs from a full repaint") return true;
    return false;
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
            if (d.what == "differs from a full repaint" && RepaintDifferenceAt(raw, d.step)) {
                ++platform;
                std::printf("seed %u, step %d: the platform's (the raw program too): %s\n", seed, d.step, d.line.c_str());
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
