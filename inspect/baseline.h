// A report.json of an earlier run as the baseline of this one: every difference and
// unreadable fact is marked new, still there or gone, and only the new ones count.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "inspect/motion.h"
#include "inspect/report.h"

namespace inspect {

// The version written as "schema" in report.json; a baseline must carry it.
inline constexpr char kReportSchema[] = "tamarin-inspect report 1";

// A baseline that cannot be used: the file cannot be read, is not JSON, is not a
// report of a known schema, or is of the other kind of run (at rest or motion).
struct BadBaseline : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Baseline {
    std::string file;
    std::string kind;  // "at rest" or "motion"
    struct Fact {
        std::string control, fact, outcome, expected, got, why;
    };
    std::vector<Fact> facts;  // the differing and unreadable facts
    struct Motion {
        int step = 0;
        std::string what;
        std::vector<std::string> controls;
    };
    std::vector<Motion> motion;  // the motion differences
};

// Throws BadBaseline with one line saying what is wrong with the file.
Baseline ReadBaseline(const std::wstring& path, const std::string& kind);

// Marks every fact of the report, and lists in report.gone what the baseline had and
// the report no longer has at all.
void MarkAgainst(const Baseline& baseline, Report& report);

// The motion differences against a baseline: a mark for each (matched by step and
// the controls under it), and the baseline's differences that are no longer found.
struct MotionMarks {
    std::vector<Seen> marks;  // one for each of run.differences
    std::vector<Baseline::Motion> gone;
    int Count(Seen seen) const;
};
MotionMarks MarkMotion(const Baseline& baseline, const MotionRun& run);

}  // namespace inspect
