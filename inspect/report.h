// The report: facts grouped by control, each ok, differing or unreadable; as text
// and as JSON.
#pragma once

#include <string>
#include <vector>

#include "inspect/facts.h"

namespace inspect {

enum class Outcome { Ok, Differs, Unreadable };

struct FactLine {
    std::string fact;
    Outcome outcome = Outcome::Ok;
    std::string expected;
    std::string got;   // when read
    std::string why;   // when unreadable
};

struct ControlReport {
    std::string name;
    std::vector<FactLine> facts;
};

struct Report {
    std::string program;  // what was inspected, for the heading
    std::vector<ControlReport> controls;

    ControlReport& Control(const std::string& name);
    // Compares one expected fact with its reading and files the line.
    void Compare(const std::string& control, const std::string& fact, const std::string& expected,
                 const Reading& reading);
    int Count(Outcome outcome) const;
};

std::string AsText(const Report& report);
std::string AsJson(const Report& report);

}  // namespace inspect
