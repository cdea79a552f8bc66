#include "inspect/baseline.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <type_traits>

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

// What a member held, for the message: its JSON, cut short.
std::string Held(const winread::Json& value) {
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// The member of a baseline's object (at names where the object lies, for the
// message: "differences[3]"), of the type T; throws BadBaseline naming the member
// and what it held when it is missing or of another type.
template <class T>
T Member(const winread::Json& object, const std::string& at, const char* key, const std::string& where) {
    const std::string member = at + "." + key;
    if (!object.is_object()) throw BadBaseline(where + ": " + at + " must be an object, it holds " + Held(object));
    const auto found = object.find(key);
    if (found == object.end()) throw BadBaseline(where + ": the member " + member + " is missing");
    try {
        return found->get<T>();
    } catch (const winread::Json::exception&) {
        throw BadBaseline(where + ": the member " + member + " holds " + Held(*found) + ", which is not " +
                          (std::is_same_v<T, int> ? "a whole number" : std::is_same_v<T, std::string> ? "a text"
                                                                                                       : "a list of texts"));
    }
}

// The array member of the report's top level, or a message naming it.
const winread::Json& List(const winread::Json& object, const std::string& at, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) throw BadBaseline(where + ": the member " + at + key + " is missing");
    if (!found->is_array())
        throw BadBaseline(where + ": the member " + at + key + " holds " + Held(*found) + ", which is not a list");
    return *found;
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
    const std::string shape = where + " has the schema " + Quoted(kReportSchema) + " but not its shape";
    if (kind == "motion") {
        const winread::Json& differences = List(json, "", "differences", shape);
        for (size_t i = 0; i < differences.size(); ++i) {
            const std::string at = "differences[" + std::to_string(i) + "]";
            const winread::Json& d = differences[i];
            baseline.motion.push_back({Member<int>(d, at, "step", shape), Member<std::string>(d, at, "what", shape),
                                       Member<std::vector<std::string>>(d, at, "controls", shape)});
        }
    } else {
        const winread::Json& controls = List(json, "", "controls", shape);
        for (size_t c = 0; c < controls.size(); ++c) {
            const std::string at = "controls[" + std::to_string(c) + "]";
            const std::string name = Member<std::string>(controls[c], at, "name", shape);
            const winread::Json& facts = List(controls[c], at + ".", "facts", shape);
            for (size_t f = 0; f < facts.size(); ++f) {
                const std::string factAt = at + ".facts[" + std::to_string(f) + "]";
                const std::string outcome = Member<std::string>(facts[f], factAt, "outcome", shape);
                if (outcome == "ok") continue;
                baseline.facts.push_back({name, Member<std::string>(facts[f], factAt, "fact", shape), outcome,
                                          Text(facts[f], "expected"), Text(facts[f], "got"), Text(facts[f], "why")});
            }
        }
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
