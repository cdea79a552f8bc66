#include "inspect/report.h"

#include <algorithm>

namespace inspect {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok: return "ok";
        case Outcome::Differs: return "differs";
        default: return "unreadable";
    }
}

std::string BaselineNote(const FactLine& fact) {
    if (fact.seen == Seen::Unmatched) return "";
    return " [" + std::string(SeenName(fact.seen)) + (fact.before.empty() ? "" : "; the baseline had " + fact.before) + "]";
}

std::string Verdict(const std::string& control, const FactLine& fact) {
    switch (fact.outcome) {
        case Outcome::Ok: return "ok";
        case Outcome::Differs: return "differs: expected " + Quoted(fact.expected) + ", got " + Quoted(fact.got);
        default:
            return "unreadable (" + fact.why + ")" + (ExcusedUnreadable(control, fact.fact, fact.why) ? ", excused" : "");
    }
}

}  // namespace

const char* SeenName(Seen seen) {
    switch (seen) {
        case Seen::New: return "new";
        case Seen::Still: return "still there";
        case Seen::Gone: return "gone";
        case Seen::NotRead: return "not read";
        default: return "";
    }
}

winread::Json RunIdentity::AsJson() const {
    winread::Json out = {{"kind", kind}, {"options", options}};
    if (kind == "motion") {
        out["seed"] = seed;
        out["steps"] = steps;
        out["every"] = every;
    }
    out["program architecture"] = programArchitecture;
    out["pixels per inch"] = pixelsPerInch;
    out["ratio"] = ratio;
    return out;
}

int Report::Count(Seen seen) const {
    int count = seen == Seen::NotRead ? static_cast<int>(notRead.size()) : 0;
    for (const ControlReport& control : controls)
        for (const FactLine& fact : control.facts) count += fact.seen == seen;
    return count;
}

int Report::Explained(int explanation) const {
    int count = 0;
    for (const ControlReport& control : controls)
        for (const FactLine& fact : control.facts) count += fact.explainedBy == explanation;
    return count;
}

// Finds the section by name or appends an empty one, so sections keep the order in which they were
// first asked for. The reference lasts only until the next new section, since push_back may move
// the vector's elements.
ControlReport& Report::Control(const std::string& name) {
    for (ControlReport& control : controls)
        if (control.name == name) return control;
    controls.push_back(ControlReport{name, {}, {}});
    return controls.back();
}

void Report::Compare(const std::string& control, const std::string& fact, const std::string& expected,
                     const Reading& reading) {
    FactLine line;
    line.fact = fact;
    line.expected = expected;
    if (!reading.value) {
        line.outcome = Outcome::Unreadable;
        line.why = reading.whyUnreadable;
    } else {
        line.got = *reading.value;
        if (line.got != expected) line.outcome = Outcome::Differs;
    }
    Control(control).facts.push_back(line);
}

int Report::Count(Outcome outcome) const {
    int count = 0;
    for (const ControlReport& control : controls)
        for (const FactLine& fact : control.facts) count += fact.outcome == outcome;
    return count;
}

const char* ExcusedUnreadable(const std::string& control, const std::string& fact, const std::string& why) {
    static const struct {
        const char* control;
        const char* fact;
        const char* why;     // the reason the reader gives, exactly
        const char* excuse;  // what the report says
    } excused[] = {
        {"UpDown1", "increment", kUpDownReportsNoSteps, "Wine's up-down control answers UDM_GETACCEL with no steps"},
    };
    for (const auto& entry : excused)
        if (control == entry.control && fact == entry.fact && why == entry.why) return entry.excuse;
    return nullptr;
}

bool Report::Fails(const std::string& control, const FactLine& fact) const {
    const bool fault = fact.outcome == Outcome::Differs ||
                       (fact.outcome == Outcome::Unreadable && !ExcusedUnreadable(control, fact.fact, fact.why));
    return fault && (baseline.empty() || fact.seen == Seen::New);
}

int Report::Failures() const {
    int failures = 0;
    for (const ControlReport& control : controls)
        for (const FactLine& fact : control.facts) failures += Fails(control.name, fact);
    return failures;
}

int ExitCodeFor(const Report& report) {
    constexpr int kMostFailures = 254;
    // 3 failures give 3, while 300 give 254.
    return std::min(report.Failures(), kMostFailures);
}

std::string BaselineLine(const Report& report) {
    return "against the baseline " + report.baseline + ": " + std::to_string(report.Count(Seen::New)) + " new, " +
           std::to_string(report.Count(Seen::Still)) + " still there, " + std::to_string(report.Count(Seen::Gone)) +
           " gone, " + std::to_string(report.Count(Seen::NotRead)) + " not read";
}

std::string AsText(const Report& report) {
    std::string out = "tamarin-inspect: " + report.program + "\n";
    if (!report.screen.empty()) out += "screen: " + report.screen + "\n";
    if (!report.conditions.empty()) {
        out += "conditions:\n";
        for (const auto& [name, text] : report.conditions) out += "  " + name + ": " + text + "\n";
    }
    if (!report.baselineWarning.empty()) out += "warning: " + report.baselineWarning + "\n";
    // What one condition explains, once, before the controls.
    for (size_t i = 0; i < report.explanations.size(); ++i) {
        const int count = report.Explained(static_cast<int>(i));
        if (!count) continue;
        const Explanation& explanation = report.explanations[i];
        out += "\nexplained by one condition, " + explanation.condition + ": " + std::to_string(count) +
               (count == 1 ? " fact" : " facts") + "\n  (" + explanation.says + ")\n";
        for (const ControlReport& control : report.controls)
            for (const FactLine& fact : control.facts)
                if (fact.explainedBy == static_cast<int>(i))
                    // The reason of an unreadable fact is the condition's, said once above.
                    out += "  " + control.name + " " + fact.fact + ": " +
                           (fact.outcome == Outcome::Unreadable ? "unreadable" : Verdict(control.name, fact)) + "\n";
    }
    for (const ControlReport& control : report.controls) {
        out += "\n" + control.name + "\n";
        if (!control.note.empty()) out += "  (" + control.note + ")\n";
        for (const FactLine& fact : control.facts) {
            out += "  " + fact.fact + ": " + Verdict(control.name, fact) + BaselineNote(fact);
            if (fact.explainedBy >= 0)
                out += " (explained by " + report.explanations[static_cast<size_t>(fact.explainedBy)].condition + ", above)";
            out += "\n";
        }
    }
    if (!report.notRead.empty()) {
        out += "\nNot read in this run (the baseline had them)\n";
        for (const auto& [control, fact] : report.notRead) out += "  " + control + " " + fact.fact + ": " + fact.before + "\n";
    }
    if (!report.baseline.empty()) {
        out += "\n" + BaselineLine(report) + "\n";
        if (!report.baselineWarning.empty()) out += "warning: " + report.baselineWarning + "\n";
    }
    out += "\n" + std::to_string(report.Count(Outcome::Ok) + report.Count(Outcome::Differs) +
                                 report.Count(Outcome::Unreadable)) +
           " facts: " + std::to_string(report.Count(Outcome::Ok)) + " ok, " +
           std::to_string(report.Count(Outcome::Differs)) + " differ, " +
           std::to_string(report.Count(Outcome::Unreadable)) + " unreadable; exit code " +
           std::to_string(ExitCodeFor(report)) + "\n";
    return out;
}

winread::Json AsJson(const Report& report) {
    winread::Json controls = winread::Json::array();
    for (const ControlReport& control : report.controls) {
        winread::Json entry = {{"name", control.name}};
        if (!control.note.empty()) entry["note"] = control.note;
        winread::Json facts = winread::Json::array();
        for (const FactLine& fact : control.facts) {
            winread::Json line = {{"fact", fact.fact}, {"outcome", OutcomeName(fact.outcome)}, {"expected", fact.expected}};
            if (fact.outcome == Outcome::Unreadable) line["why"] = fact.why;
            else line["got"] = fact.got;
            if (fact.explainedBy >= 0)
                line["explained by"] = report.explanations[static_cast<size_t>(fact.explainedBy)].condition;
            if (fact.seen != Seen::Unmatched) line["baseline"] = SeenName(fact.seen);
            if (!fact.before.empty()) line["baseline had"] = fact.before;
            facts.push_back(line);
        }
        entry["facts"] = facts;
        controls.push_back(entry);
    }
    winread::Json tree = winread::Json::array();
    for (size_t i = 0; i < report.tree.size(); ++i) {
        const AccessibleElement& e = report.tree[i];
        const RECT& r = e.location;
        tree.push_back({{"index", i},
                        {"parent", e.parent},
                        {"child id", e.childId},
                        {"role", RoleName(e.role)},
                        {"name", Utf8(e.name)},
                        {"state", StateNames(e.state)},
                        {"location", Place(r)},
                        {"default action", Utf8(e.defaultAction)}});
    }
    winread::Json explained = winread::Json::array();
    for (size_t i = 0; i < report.explanations.size(); ++i)
        if (const int count = report.Explained(static_cast<int>(i)))
            explained.push_back({{"condition", report.explanations[i].condition},
                                 {"says", report.explanations[i].says},
                                 {"facts", count}});
    winread::Json out = {{"program", report.program},
                         {"screen", report.screen},
                         {"identity", report.identity.AsJson()},
                         {"conditions", report.conditionsJson.is_null() ? winread::Json::object() : report.conditionsJson},
                         {"explained", explained},
                         {"controls", controls},
                         {"accessible tree", tree},
                         {"ok", report.Count(Outcome::Ok)},
                         {"differences", report.Count(Outcome::Differs)},
                         {"unreadable", report.Count(Outcome::Unreadable)},
                         {"exit code", ExitCodeFor(report)}};
    if (!report.baseline.empty()) {
        winread::Json notRead = winread::Json::array();
        for (const auto& [control, fact] : report.notRead)
            notRead.push_back({{"control", control}, {"fact", fact.fact}, {"baseline had", fact.before}});
        out["baseline"] = {{"file", report.baseline},
                           {"warning", report.baselineWarning},
                           {"new", report.Count(Seen::New)},
                           {"still there", report.Count(Seen::Still)},
                           {"gone", report.Count(Seen::Gone)},
                           {"not read", report.Count(Seen::NotRead)},
                           {"not read facts", notRead}};
    }
    return out;
}

}  // namespace inspect
