// The expected window: sections of "name: value" facts, parsed from the text that
// is embedded in the inspector as the resource EXPECTED.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace inspect {

struct ExpectedControl {
    std::string name;
    std::string parent;  // empty for the main window, the menu and the behaviour
    bool isMenu = false;
    std::vector<std::pair<std::string, std::string>> facts;  // in written order

    const std::string* Fact(const std::string& factName) const;
};

// Throws std::runtime_error naming the line of a malformed text.
std::vector<ExpectedControl> ParseExpectation(const std::string& text);
// The embedded expectation of this executable.
std::string EmbeddedExpectation();

}  // namespace inspect
