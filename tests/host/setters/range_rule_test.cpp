// The one range rule of the scroll bar, track bar, progress bar and up-down: what Min,
// Max and Position become, set one after another on a live control, and read from a
// description in the order it stores them. The up-down's range may run backwards.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../loader/fixtures.h"

namespace {

// Checks how Min, Max and Position settle in four controls that share a range rule. Each case is
// run on each control, either by setting properties on a live instance or by loading a form
// description that stores them. The resulting values are read back by property name and compared
// as text with the expected ones. This list is shared by the peer, which appends to it, and by the
// reader, which copies it, so it must be cleared before each run.
std::vector<std::string> heard;

class HeardPeer : public ControlPeer {
public:
    void PropertyChanged(const char* name) override { heard.push_back(name); }
};

using Steps = std::vector<std::pair<const char*, int>>;

// In a loading case no HeardPeer is attached, so `announced` stays empty there and says nothing
// about what loading reports.
struct Result {
    int min, max, position;
    std::vector<std::string> announced;  // after loading only
};

struct RangeCase {
    const char* what;
    bool loading;  // false: the steps are set on a live control holding 0..100 at 50
    Steps steps;
    Result expected;
    // With 0..100 at 50, setting Min to 120 makes the bars 120..120 at 120. The up-down keeps Max
    // at 100, and its position moves to the nearer end, 100, so Max is not announced.
    std::optional<Result> upDown = std::nullopt;  // where the up-down's backwards range makes it differ
};

const char* const kControls[] = {"TScrollBar", "TTrackBar", "TProgressBar", "TUpDown"};

// The announced names are compared in order: Min, Max, Position, even when Max was the one set.
// Position is named once, after the bounds have settled.
const RangeCase kCases[] = {
    {"a position above Max becomes Max", false, {{"Position", 150}}, {0, 100, 100, {"Position"}}},
    {"a position below Min becomes Min", false, {{"Position", -5}}, {0, 100, 0, {"Position"}}},
    {"a Min above the position takes the position with it", false, {{"Min", 60}},
     {60, 100, 60, {"Min", "Position"}}},
    {"a Max below the position takes the position with it", false, {{"Max", 40}},
     {0, 40, 40, {"Max", "Position"}}},
    {"a Min above Max raises Max", false, {{"Min", 120}}, {120, 120, 120, {"Min", "Max", "Position"}},
     Result{120, 100, 100, {"Min", "Position"}}},
    {"a Max below Min lowers Min", false, {{"Max", -10}}, {-10, -10, -10, {"Min", "Max", "Position"}},
     Result{0, -10, 0, {"Max", "Position"}}},
    {"an equal value is not announced", false, {{"Min", 0}, {"Max", 100}, {"Position", 50}}, {0, 100, 50, {}}},
    {"a position stored before its Max keeps its value", true, {{"Position", 150}, {"Max", 200}},
     {0, 200, 150, {}}},
    {"bounds stored Max first keep their values", true, {{"Max", -50}, {"Min", -100}, {"Position", -70}},
     {-100, -50, -70, {}}},
    {"a stored position outside the range is clamped once loaded", true, {{"Max", 10}, {"Position", 20}},
     {0, 10, 10, {}}},
    {"a stored Max below Min is raised to Min once loaded", true, {{"Min", 50}, {"Max", 20}, {"Position", 30}},
     {50, 50, 50, {}}, Result{50, 20, 30, {}}},
};

// FindProperty's result is used unchecked, so a control added to kControls must publish all three
// properties.
Result Read(const TComponent& c) {
    const ClassInfo& info = c.ClassType();
    auto get = [&](const char* name) { return static_cast<int>(info.FindProperty(name)->getOrdinal(c)); };
    return {get("Min"), get("Max"), get("Position"), heard};
}

Result SetAndRead(const RangeCase& c, const std::string& control) {
    PlatformScope scope;
    heard.clear();
    if (c.loading) {
        auto form = ConstructForm(scope, Describe({"TForm1", "Form1", nullptr,
                                                   {{control, "Ranged", [&](FormWriter& w) {
                                                         for (const auto& [name, value] : c.steps) Int(w, name, value);
                                                     }}}}));
        TComponent* ranged = form->FindComponent("Ranged");
        if (!ranged) throw std::runtime_error("the description's control was not made");
        // The form owns the control, so the values are copied out while the form is still alive.
        return Read(*ranged);
    }
    const ClassInfo* info = FindRegisteredClass(control);
    std::unique_ptr<TControl> live(static_cast<TControl*>(info->Create(nullptr)));
    // The bounds go first so that 50 is already inside the range when Position is set.
    for (const auto& [name, value] : Steps{{"Min", 0}, {"Max", 100}, {"Position", 50}})
        info->FindProperty(name)->setOrdinal(*live, value);
    // Attached after the starting values, so that setting those is not recorded.
    live->SetPeer(std::make_unique<HeardPeer>());
    heard.clear();
    for (const auto& [name, value] : c.steps) info->FindProperty(name)->setOrdinal(*live, value);
    return Read(*live);
}

// Gives, for example, "0..100 at 100, announced: Position". Both sides are compared in this form,
// so a new field of Result is checked only once it is added here.
std::string Text(const Result& r) {
    std::string text = std::to_string(r.min) + ".." + std::to_string(r.max) + " at " + std::to_string(r.position);
    text += ", announced:";
    for (const std::string& name : r.announced) text += " " + name;
    return text;
}

TEST(RangeRuleOfTheControls, OneRuleForTheBarsAndTheUpDown) {
    for (const RangeCase& c : kCases) {
        // Copied into a std::string so that the comparison with "TUpDown" below compares text, not
        // pointers.
        for (const std::string control : kControls) {
            const Result& expected = control == "TUpDown" && c.upDown ? *c.upDown : c.expected;
            const Result got = SetAndRead(c, control);
            EXPECT_EQ(Text(expected), Text(got)) << control << ": " << c.what;
        }
    }
}

}  // namespace
