// The report: facts grouped by control, each ok, differing or unreadable; as text
// and as JSON.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "inspect/access_tree.h"
#include "inspect/facts.h"

namespace inspect {

enum class Outcome { Ok, Differs, Unreadable };
// Against a baseline (--baseline): a difference or unreadable fact that the baseline
// did not have, or had as it is now; a fact the baseline had that holds now.
enum class Seen { Unmatched, New, Still, Gone };
const char* SeenName(Seen seen);  // "new", "still there", "gone"; "" when unmatched

struct FactLine {
    std::string fact;
    Outcome outcome = Outcome::Ok;
    std::string expected;
    std::string got;   // when read
    std::string why;   // when unreadable
    Seen seen = Seen::Unmatched;
    std::string before;  // the baseline's line, when it was another
};

struct ControlReport {
    std::string name;
    std::vector<FactLine> facts;
    std::string note;  // how the section was read, where that varies
};

struct Report {
    std::string program;  // what was inspected, for the heading
    std::string screen;   // the resolution and ratio the expectation was scaled to
    std::vector<ControlReport> controls;
    std::vector<AccessibleElement> tree;  // the accessible tree that was read, for --json
    // With --baseline: its file, and its lines for facts the report no longer has.
    std::string baseline;
    std::vector<std::pair<std::string, FactLine>> gone;

    ControlReport& Control(const std::string& name);
    // Compares one expected fact with its reading and files the line.
    void Compare(const std::string& control, const std::string& fact, const std::string& expected,
                 const Reading& reading);
    int Count(Outcome outcome) const;
    // Differences, and unreadable facts that are not on the list of what a platform
    // may be unable to give (ExcusedUnreadable); with a baseline, only the new ones.
    int Failures() const;
    int Count(Seen seen) const;
};

// The excuse when the platform may be unable to give this fact for the reason the
// reader gave (why), or null: an unreadable fact that is not on this short list,
// or unreadable for another reason, counts as a failure.
const char* ExcusedUnreadable(const std::string& control, const std::string& fact, const std::string& why);

// The exit code for a finished inspection: the failures, at most 254 (255 means
// that the inspection could not run).
int ExitCodeFor(const Report& report);

std::string AsText(const Report& report);
std::string AsJson(const Report& report);

}  // namespace inspect
