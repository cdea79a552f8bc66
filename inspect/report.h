// The report: facts grouped by control, each ok, differing or unreadable; as text
// and as JSON.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "inspect/access_tree.h"
#include "inspect/facts.h"
#include "winread/json.h"

namespace inspect {

enum class Outcome { Ok, Differs, Unreadable };
// Against a baseline (--baseline): a difference or unreadable fact that the baseline
// did not have, or had as it is now; a fact the baseline had that holds now; a fact
// the baseline had that this run did not read at all.
enum class Seen { Unmatched, New, Still, Gone, NotRead };
const char* SeenName(Seen seen);  // "new", "still there", "gone", "not read"; "" when unmatched

struct FactLine {
    std::string fact;
    Outcome outcome = Outcome::Ok;
    std::string expected;
    std::string got;   // when read
    std::string why;   // when unreadable
    Seen seen = Seen::Unmatched;
    std::string before;  // the baseline's line, when it was another
    int explainedBy = -1;  // the explanation it is filed under (Report::explanations), or -1
};

struct ControlReport {
    std::string name;
    std::vector<FactLine> facts;
    std::string note;  // how the section was read, where that varies
};

// What a run was: a baseline must be of the same run to be compared with it.
struct RunIdentity {
    std::string kind = "at rest";  // or "motion"
    std::string options;           // "--behaviour" or "" at rest; "" in motion
    unsigned seed = 0;             // in motion: the seed, the steps asked for, the interval
    int steps = 0;
    int every = 0;
    std::string programArchitecture;  // "32-bit x86" or "x86-64"
    int pixelsPerInch = 0;
    std::string ratio;  // "12/12"

    winread::Json AsJson() const;
};

// A group of differences that one condition explains, said once at the top of the
// report; each fact it explains carries its number (FactLine::explainedBy).
struct Explanation {
    std::string condition;  // short: "the ratio 17/12"
    std::string says;       // why it explains them
};

struct Report {
    std::string program;  // what was inspected, for the heading
    std::string screen;   // the resolution and ratio the expectation was scaled to
    RunIdentity identity;
    // The conditions of the verdict as the heading names them (name, text), and as JSON.
    std::vector<std::pair<std::string, std::string>> conditions;
    winread::Json conditionsJson;
    std::vector<Explanation> explanations;
    std::vector<ControlReport> controls;
    std::vector<AccessibleElement> tree;  // the accessible tree that was read, for --json
    // With --baseline: its file, a warning where it was taken under another condition
    // (the ratio), and its lines for facts this run did not read.
    std::string baseline;
    std::string baselineWarning;
    std::vector<std::pair<std::string, FactLine>> notRead;

    ControlReport& Control(const std::string& name);
    // Compares one expected fact with its reading and files the line.
    void Compare(const std::string& control, const std::string& fact, const std::string& expected,
                 const Reading& reading);
    int Count(Outcome outcome) const;
    // The one predicate of what fails: a difference, or an unreadable fact that is not
    // on the list of what a platform may be unable to give (ExcusedUnreadable); with a
    // baseline, only a new one. The exit code, the text, the page and its picture use it.
    bool Fails(const std::string& control, const FactLine& fact) const;
    int Failures() const;
    int Count(Seen seen) const;
    int Explained(int explanation) const;  // the facts filed under it
};

// The excuse when the platform may be unable to give this fact for the reason the
// reader gave (why), or null: an unreadable fact that is not on this short list,
// or unreadable for another reason, counts as a failure.
const char* ExcusedUnreadable(const std::string& control, const std::string& fact, const std::string& why);

// The exit code for a finished inspection: the failures, at most 254 (255 means
// that the inspection could not run).
int ExitCodeFor(const Report& report);

// "against the baseline FILE: 0 new, 3 still there, 1 gone, 2 not read"
std::string BaselineLine(const Report& report);

std::string AsText(const Report& report);
winread::Json AsJson(const Report& report);

}  // namespace inspect
