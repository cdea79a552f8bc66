#include "inspect/baseline.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "winread/held.h"

namespace inspect {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The baseline's line as the text report writes it.
std::string Described(const Baseline::Fact& fact) {
    if (fact.outcome == "differs") return "differs: expected " + Quoted(fact.expected) + ", got " + Quoted(fact.got);
    return "unreadable (" + fact.why + ")";
}

// A member of the baseline read by its path ("controls[3].facts[0].outcome"); one of
// the wrong type or missing throws, naming the member and what it held.
class Reader {
public:
    explicit Reader(std::string where) : where_(std::move(where)) {}

    const winread::Json& At(const winread::Json& object, const std::string& path, const char* key) const {
        if (!object.is_object())
            throw BadBaseline(where_ + ": " + (path.empty() ? "the report" : path) + " must be an object, it holds " +
                              Held(object));
        const auto found = object.find(key);
        if (found == object.end()) throw BadBaseline(where_ + ": the member " + Join(path, key) + " is missing");
        return *found;
    }
    std::string Text(const winread::Json& object, const std::string& path, const char* key) const {
        const winread::Json& value = At(object, path, key);
        if (!value.is_string()) throw Bad(Join(path, key), value, "a text");
        return value.get<std::string>();
    }
    // A text that may be missing (a fact read has no "why").
    std::string OptionalText(const winread::Json& object, const std::string& path, const char* key) const {
        return object.contains(key) ? Text(object, path, key) : std::string();
    }
    long long Number(const winread::Json& object, const std::string& path, const char* key) const {
        const winread::Json& value = At(object, path, key);
        if (!value.is_number_integer()) throw Bad(Join(path, key), value, "a whole number");
        return value.get<long long>();
    }
    const winread::Json& Array(const winread::Json& object, const std::string& path, const char* key) const {
        const winread::Json& value = At(object, path, key);
        if (!value.is_array()) throw Bad(Join(path, key), value, "a list");
        return value;
    }
    std::vector<std::string> Texts(const winread::Json& object, const std::string& path, const char* key) const {
        std::vector<std::string> out;
        const winread::Json& list = At(object, path, key);
        for (size_t i = 0; list.is_array() && i < list.size(); ++i)
            if (list[i].is_string()) out.push_back(list[i].get<std::string>());
        if (!list.is_array() || out.size() != list.size()) throw Bad(Join(path, key), list, "a list of texts");
        return out;
    }

private:
    static std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
    // What a member held, for the message: its JSON, cut short.
    static std::string Held(const winread::Json& value) {
        std::string held = value.dump();
        if (held.size() > 60) held = held.substr(0, 57) + "...";
        return held;
    }
    BadBaseline Bad(const std::string& path, const winread::Json& value, const char* wanted) const {
        return BadBaseline(where_ + ": the member " + path + " holds " + Held(value) + ", which is not " + wanted);
    }
    std::string where_;
};

RunIdentity IdentityOf(const Reader& read, const winread::Json& json) {
    const winread::Json& id = read.At(json, "", "identity");
    RunIdentity identity;
    identity.kind = read.Text(id, "identity", "kind");
    identity.options = read.Text(id, "identity", "options");
    if (identity.kind == "motion") {
        identity.seed = static_cast<unsigned>(read.Number(id, "identity", "seed"));
        identity.steps = static_cast<int>(read.Number(id, "identity", "steps"));
        identity.every = static_cast<int>(read.Number(id, "identity", "every"));
    }
    identity.programArchitecture = read.Text(id, "identity", "program architecture");
    identity.pixelsPerInch = static_cast<int>(read.Number(id, "identity", "pixels per inch"));
    identity.ratio = read.Text(id, "identity", "ratio");
    return identity;
}

std::string OptionsText(const std::string& options) { return options.empty() ? "no options" : options; }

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
    const auto schemaMember = json.is_object() ? json.find("schema") : json.end();
    const std::string schema = json.is_object() && schemaMember != json.end() && schemaMember->is_string()
                                   ? schemaMember->get<std::string>()
                                   : std::string();
    if (schema != kReportSchema)
        throw BadBaseline(where + " is not a report of a known schema (its \"schema\" is " +
                          (schema.empty() ? std::string("missing") : Quoted(schema)) + "; known: " +
                          Quoted(kReportSchema) + ")");
    const auto kindMember = json.find("kind");
    const std::string itsKind = kindMember != json.end() && kindMember->is_string() ? kindMember->get<std::string>() : "";
    if (itsKind != kind)
        throw BadBaseline(where + " is the report of a run " + Quoted(itsKind) + ", this run is " + Quoted(kind));
    const Reader read(where + " has the schema " + Quoted(kReportSchema) + " but not its shape");
    if (kind == "motion") {
        const winread::Json& differences = read.Array(json, "", "differences");
        for (size_t i = 0; i < differences.size(); ++i) {
            const std::string at = "differences[" + std::to_string(i) + "]";
            baseline.motion.push_back({static_cast<int>(read.Number(differences[i], at, "step")),
                                       read.Text(differences[i], at, "what"), read.Texts(differences[i], at, "controls")});
        }
    } else {
        const winread::Json& controls = read.Array(json, "", "controls");
        for (size_t c = 0; c < controls.size(); ++c) {
            const std::string at = "controls[" + std::to_string(c) + "]";
            const std::string name = read.Text(controls[c], at, "name");
            const winread::Json& facts = read.Array(controls[c], at, "facts");
            for (size_t f = 0; f < facts.size(); ++f) {
                const std::string fat = at + ".facts[" + std::to_string(f) + "]";
                const std::string outcome = read.Text(facts[f], fat, "outcome");
                if (outcome == "ok") continue;
                baseline.facts.push_back({name, read.Text(facts[f], fat, "fact"), outcome,
                                          read.Text(facts[f], fat, "expected"), read.OptionalText(facts[f], fat, "got"),
                                          read.OptionalText(facts[f], fat, "why")});
            }
        }
    }
    baseline.identity = IdentityOf(read, json);
    return baseline;
}

std::string CheckIdentity(const Baseline& baseline, const RunIdentity& run) {
    const RunIdentity& was = baseline.identity;
    std::vector<std::string> other;
    auto differ = [&](const char* what, const std::string& then, const std::string& now) {
        if (then != now) other.push_back(std::string(what) + " " + then + ", this run's " + now);
    };
    differ("kind", Quoted(was.kind), Quoted(run.kind));
    differ("options", OptionsText(was.options), OptionsText(run.options));
    if (run.kind == "motion") {
        differ("seed", std::to_string(was.seed), std::to_string(run.seed));
        differ("steps", std::to_string(was.steps), std::to_string(run.steps));
        differ("a check after every", std::to_string(was.every), std::to_string(run.every));
    }
    differ("program", was.programArchitecture, run.programArchitecture);
    if (!other.empty())
        throw BadBaseline("the baseline " + baseline.file + " is of another run: its " + Join(other, "; its ") +
                          "; take a baseline of this run");
    if (was.ratio == run.ratio && was.pixelsPerInch == run.pixelsPerInch) return "";
    return "the baseline was taken at ratio " + was.ratio + " and " + std::to_string(was.pixelsPerInch) +
           " pixels per inch, this run is at ratio " + run.ratio + " and " + std::to_string(run.pixelsPerInch) +
           ": places and sizes differ by the screen, not by the platform";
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
    // What the baseline had and this run did not read at all is not gone: nothing
    // says whether it holds.
    for (size_t i = 0; i < baseline.facts.size(); ++i)
        if (!matched[i]) {
            FactLine line;
            line.fact = baseline.facts[i].fact;
            line.seen = Seen::NotRead;
            line.before = Described(baseline.facts[i]);
            report.notRead.emplace_back(baseline.facts[i].control, line);
        }
}

int MotionMarks::Count(Seen seen) const {
    int count = seen == Seen::Gone ? static_cast<int>(gone.size()) : 0;
    for (Seen mark : marks) count += mark == seen;
    return count;
}

std::string MotionMarks::Line() const {
    return "against the baseline " + file + ": " + std::to_string(Count(Seen::New)) + " new, " +
           std::to_string(Count(Seen::Still)) + " still there, " + std::to_string(Count(Seen::Gone)) + " gone";
}

MotionMarks MarkMotion(const Baseline& baseline, const MotionRun& run) {
    MotionMarks result;
    result.file = baseline.file;
    std::vector<bool> matched(baseline.motion.size(), false);
    for (const MotionDifference& difference : run.differences) {
        Seen mark = Seen::New;
        for (size_t i = 0; i < baseline.motion.size(); ++i)
            if (!matched[i] && baseline.motion[i].step == difference.step &&
                baseline.motion[i].controls == difference.controls && baseline.motion[i].what == difference.what) {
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

void MarkMotionJson(const MotionMarks& marks, winread::Json& json) {
    winread::Json& differences = json["differences"];
    for (size_t i = 0; i < differences.size() && i < marks.marks.size(); ++i)
        differences[i]["baseline"] = SeenName(marks.marks[i]);
    winread::Json gone = winread::Json::array();
    for (const Baseline::Motion& m : marks.gone) gone.push_back({{"step", m.step}, {"what", m.what}, {"controls", m.controls}});
    json["baseline"] = {{"file", marks.file},
                        {"warning", marks.warning},
                        {"new", marks.Count(Seen::New)},
                        {"still there", marks.Count(Seen::Still)},
                        {"gone", marks.Count(Seen::Gone)},
                        {"gone differences", gone}};
}

}  // namespace inspect
