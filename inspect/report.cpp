/*
 * Collects the facts read from an inspected window into sections, one per control, and renders the
 * result as plain text or JSON. Compare turns one expected value and its reading into a line with
 * an outcome and files it under its control. The summary numbers and the exit code are not stored:
 * Count and Failures walk the filed lines on each call, so both renderings agree with whatever has
 * been filed by then. An unreadable fact counts as a failure unless ExcusedUnreadable names it.
 */
#include "inspect/report.h"

#include <algorithm>
#include <cstdio>

namespace inspect {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Escapes quotes, backslashes and control characters. Bytes from 0x80 up are copied as they are,
// so UTF-8 text passes through unchanged.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // The byte is taken as unsigned because a negative char would pass the test for less than 0x20
    // and be escaped as a control character.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    out += escape;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok: return "ok";
        case Outcome::Differs: return "differs";
        default: return "unreadable";
    }
}

}  // namespace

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
    // The line starts as Ok and is changed only by a missing value or a mismatch. The comparison
    // is of exact text, so a difference in case or spacing counts.
    FactLine line{fact, Outcome::Ok, expected, {}, {}};
    if (!reading.value) {
        line.outcome = Outcome::Unreadable;
        line.why = reading.whyUnreadable;
    } else {
        line.got = *reading.value;
        if (line.got != expected) line.outcome = Outcome::Differs;
    }
    // Lines are appended without a search for an earlier one: comparing the same fact twice files
    // two lines, and both are counted.
    Control(control).facts.push_back(line);
}

int Report::Count(Outcome outcome) const {
    int count = 0;
    for (const ControlReport& control : controls)
        for (const FactLine& fact : control.facts) count += fact.outcome == outcome;
    return count;
}

const char* ExcusedUnreadable(const std::string& control, const std::string& fact) {
    static const struct {
        const char* control;
        const char* fact;
        const char* why;
    } excused[] = {
        // Wine's up-down control answers UDM_GETACCEL with no steps.
        {"UpDown1", "increment", "the up-down control reports no steps through UDM_GETACCEL"},
    };
    // Both names must match exactly; the same fact of another control is not excused.
    for (const auto& entry : excused)
        if (control == entry.control && fact == entry.fact) return entry.why;
    return nullptr;
}

// Excused lines are left out here but still counted by Count, so a report can show 1 unreadable
// and exit code 0.
int Report::Failures() const {
    int failures = 0;
    for (const ControlReport& control : controls)
        for (const FactLine& fact : control.facts)
            failures += fact.outcome == Outcome::Differs ||
                        (fact.outcome == Outcome::Unreadable && !ExcusedUnreadable(control.name, fact.fact));
    return failures;
}

int ExitCodeFor(const Report& report) {
    constexpr int kMostFailures = 254;
    // 3 failures give 3, while 300 give 254.
    return std::min(report.Failures(), kMostFailures);
}

std::string AsText(const Report& report) {
    std::string out = "tamarin-inspect: " + report.program + "\n";
    if (!report.screen.empty()) out += "screen: " + report.screen + "\n";
    for (const ControlReport& control : report.controls) {
        out += "\n" + control.name + "\n";
        if (!control.note.empty()) out += "  (" + control.note + ")\n";
        for (const FactLine& fact : control.facts) {
            out += "  " + fact.fact + ": ";
            switch (fact.outcome) {
                case Outcome::Ok: out += "ok\n"; break;
                case Outcome::Differs:
                    out += "differs: expected " + Quoted(fact.expected) + ", got " + Quoted(fact.got) + "\n";
                    break;
                case Outcome::Unreadable:
                    // The reason shown is the one from the reading; the list's own reason serves
                    // here only as a yes or no.
                    out += "unreadable (" + fact.why + ")" +
                           (ExcusedUnreadable(control.name, fact.fact) ? ", excused\n" : "\n");
                    break;
            }
        }
    }
    out += "\n" + std::to_string(report.Count(Outcome::Ok) + report.Count(Outcome::Differs) +
                                 report.Count(Outcome::Unreadable)) +
           " facts: " + std::to_string(report.Count(Outcome::Ok)) + " ok, " +
           std::to_string(report.Count(Outcome::Differs)) + " differ, " +
           std::to_string(report.Count(Outcome::Unreadable)) + " unreadable; exit code " +
           std::to_string(ExitCodeFor(report)) + "\n";
    return out;
}

std::string AsJson(const Report& report) {
    std::string out = "{\n  \"program\": " + JsonString(report.program) + ",\n  \"screen\": " +
                      JsonString(report.screen) + ",\n  \"controls\": [";
    for (size_t c = 0; c < report.controls.size(); ++c) {
        const ControlReport& control = report.controls[c];
        // The comma goes before each element except the first, so no trailing comma is left, which
        // JSON does not allow.
        out += std::string(c ? "," : "") + "\n    {\"name\": " + JsonString(control.name) + ",";
        if (!control.note.empty()) out += " \"note\": " + JsonString(control.note) + ",";
        out += " \"facts\": [";
        for (size_t f = 0; f < control.facts.size(); ++f) {
            const FactLine& fact = control.facts[f];
            out += std::string(f ? "," : "") + "\n      {\"fact\": " + JsonString(fact.fact) +
                   ", \"outcome\": " + JsonString(OutcomeName(fact.outcome)) +
                   ", \"expected\": " + JsonString(fact.expected);
            // A line carries either "why" or "got", and the outcome tells a consumer which one to
            // look for.
            if (fact.outcome == Outcome::Unreadable) out += ", \"why\": " + JsonString(fact.why);
            else out += ", \"got\": " + JsonString(fact.got);
            out += "}";
        }
        out += "\n    ]}";
    }
    out += "\n  ],\n  \"accessible tree\": [";
    for (size_t i = 0; i < report.tree.size(); ++i) {
        const AccessibleElement& e = report.tree[i];
        // The rectangle holds edges, so width and height are written as differences: left 10 and
        // right 85 give a width of 75.
        const RECT& r = e.location;
        out += std::string(i ? "," : "") + "\n    {\"index\": " + std::to_string(i) +
               ", \"parent\": " + std::to_string(e.parent) + ", \"child id\": " + std::to_string(e.childId) +
               ", \"role\": " + JsonString(RoleName(e.role)) + ", \"name\": " + JsonString(Utf8(e.name)) +
               ", \"state\": " + JsonString(StateNames(e.state)) +
               ", \"location\": " + JsonString(Place(r.left, r.top, r.right - r.left, r.bottom - r.top)) +
               ", \"default action\": " + JsonString(Utf8(e.defaultAction)) + "}";
    }
    out += "\n  ],\n  \"ok\": " + std::to_string(report.Count(Outcome::Ok)) +
           ",\n  \"differences\": " + std::to_string(report.Count(Outcome::Differs)) +
           ",\n  \"unreadable\": " + std::to_string(report.Count(Outcome::Unreadable)) +
           ",\n  \"exit code\": " + std::to_string(ExitCodeFor(report)) + "\n}\n";
    return out;
}

}  // namespace inspect
