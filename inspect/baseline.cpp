#include "inspect/baseline.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "winread/held.h"
#include "winread/json.h"

namespace inspect {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The baseline's line as the text report writes it.
std::string Described(const Baseline::Fact& fact) {
    if (fact.outcome == "differs") return "differs: expected " + Quoted(fact.expected) + ", got " + Quoted(fact.got);
    return "unreadable (" + fact.why + ")";
}

std::string Text(const winread::Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

Baseline ReadBaseline(const std::wstring& path, const std::string& kind) {
    Baseline baseline;
    baseline.file = Utf8(path);
    const std::string where = "the baseline " + baseline.file;
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) throw BadBaseline(where + " cannot be opened (" + winread::SystemError(GetLastError()) + ")");
    std::stringstream text;
    text << in.rdbuf();
    winread::Json json;
    try {
        json = winread::Json::parse(text.str());
    } catch (const winread::Json::exception& e) {
        throw BadBaseline(where + " is not JSON: " + e.what());
    }
    const std::string schema = json.is_object() ? Text(json, "schema") : "";
    if (schema != kReportSchema)
        throw BadBaseline(where + " is not a report of a known schema (its \"schema\" is " +
                          (schema.empty() ? std::string("missing") : Quoted(schema)) + "; known: " +
                          Quoted(kReportSchema) + ")");
    baseline.kind = Text(json, "kind");
    if (baseline.kind != kind)
        throw BadBaseline(where + " is the report of a run " + Quoted(baseline.kind) + ", this run is " + Quoted(kind));
    try {
        if (kind == "motion") {
            for (const winread::Json& d : json.at("differences"))
                baseline.motion.push_back({d.at("step").get<int>(), d.at("what").get<std::string>(),
                                           d.at("controls").get<std::vector<std::string>>()});
        } else {
            for (const winread::Json& control : json.at("controls"))
                for (const winread::Json& fact : control.at("facts")) {
                    const std::string outcome = fact.at("outcome").get<std::string>();
                    if (outcome == "ok") continue;
                    baseline.facts.push_back({control.at("name").get<std::string>(), fact.at("fact").get<std::string>(),
                                              outcome, Text(fact, "expected"), Text(fact, "got"), Text(fact, "why")});
                }
        }
    } catch (const winread::Json::exception& e) {
        throw BadBaseline(where + " has the schema " + Quoted(kReportSchema) + " but not its shape: " + e.what());
    }
    return baseline;
}

void MarkAgainst(const Baseline& baseline, Report& report) {
    report.baseline = baseline.file;
    std::vector<bool> matched(baseline.facts.size(), false);
    for (ControlReport& control : report.controls)
        for (FactLine& line : control.facts) {
            const Baseline::Fact* before = nullptr;
            for (size_t i = 0; i < baseline.facts.size(); ++i)
                if (baseline.facts[i].control == control.name && baseline.facts[i].fact == line.fact) {
                    before = &baseline.facts[i];
                    matched[i] = true;
                }
            if (line.outcome == Outcome::Ok) {
                if (before) line.seen = Seen::Gone, line.before = Described(*before);
                continue;
            }
            const bool same = before && before->outcome == (line.outcome == Outcome::Differs ? "differs" : "unreadable") &&
                              before->expected == line.expected && before->got == line.got && before->why == line.why;
            line.seen = same ? Seen::Still : Seen::New;
            if (before && !same) line.before = Described(*before);
        }
    for (size_t i = 0; i < baseline.facts.size(); ++i)
        if (!matched[i]) {
            FactLine line;
            line.fact = baseline.facts[i].fact;
            line.seen = Seen::Gone;
            line.before = Described(baseline.facts[i]);
            report.gone.emplace_back(baseline.facts[i].control, line);
        }
}

int MotionMarks::Count(Seen seen) const {
    int count = seen == Seen::Gone ? static_cast<int>(gone.size()) : 0;
    for (Seen mark : marks) count += mark == seen;
    return count;
}

MotionMarks MarkMotion(const Baseline& baseline, const MotionRun& run) {
    MotionMarks result;
    std::vector<bool> matched(baseline.motion.size(), false);
    for (const MotionDifference& difference : run.differences) {
        Seen mark = Seen::New;
        for (size_t i = 0; i < baseline.motion.size(); ++i)
            if (!matched[i] && baseline.motion[i].step == difference.step &&
                baseline.motion[i].controls == difference.controls) {
                matched[i] = true;
                mark = Seen::Still;
                break;
            }
        result.marks.push_back(mark);
    }
    for (size_t i = 0; i < baseline.motion.size(); ++i)
        if (!matched[i]) result.gone.push_back(baseline.motion[i]);
    return result;
}

}  // namespace inspect
