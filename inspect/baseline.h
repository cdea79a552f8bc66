// A report.json of an earlier run as the baseline of this one: every difference and
// unreadable fact is marked new, still there, gone or not read, and only the new ones
// count. A baseline of another run (kind, seed, steps, interval, options, the
// program's architecture) is refused; one of another screen is used with a warning.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "inspect/motion.h"
#include "inspect/report.h"
#include "winread/json.h"

namespace inspect {

// The version written as "schema" in report.json; a baseline must carry it.
inline constexpr char kReportSchema[] = "tamarin-inspect report 2";

// A baseline that cannot be used: the file cannot be read, is not JSON, is not a
// report of a known schema or not of its shape, or is of another run.
struct BadBaseline : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Baseline {
    std::string file;
    RunIdentity identity;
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

// Throws BadBaseline with one line saying what is wrong with the file. kind is this
// run's, "at rest" or "motion".
Baseline ReadBaseline(const std::wstring& path, const std::string& kind);

// Throws BadBaseline, in one line, where the baseline is of another run than this
// one; returns the warning for one taken on another screen (ratio or pixels per
// inch), "" where there is none.
std::string CheckIdentity(const Baseline& baseline, const RunIdentity& run);

// Marks every fact of the report, and lists in report.notRead what the baseline had
// and this run did not read at all.
void MarkAgainst(const Baseline& baseline, Report& report);

// The motion differences against a baseline: a mark for each (matched by step, the
// controls under it and what differs), and the baseline's differences that are no
// longer found.
struct MotionMarks {
    std::vector<Seen> marks;  // one for each of run.differences
    std::vector<Baseline::Motion> gone;
    std::string file;
    std::string warning;  // CheckIdentity's
    int Count(Seen seen) const;
    std::string Line() const;  // "against the baseline FILE: 0 new, 1 still there, 0 gone"
};
MotionMarks MarkMotion(const Baseline& baseline, const MotionRun& run);
// The motion run's JSON with each difference marked.
void MarkMotionJson(const MotionMarks& marks, winread::Json& json);

}  // namespace inspect
