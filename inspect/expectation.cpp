/*
 * Parses the text that describes the expected window into a list of controls, each with its facts
 * in written order. A bracketed line opens a control, and the "name: value" lines after it belong
 * to that control until the next bracket. Malformed lines throw an error with their line number.
 * The text itself can come from a resource inside the executable.
 */
#include "inspect/expectation.h"

#include <windows.h>

#include <sstream>
#include <stdexcept>

namespace inspect {

namespace {

// Also strips the carriage return that getline leaves at the end of a CRLF line.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// The first of several facts with the same name wins. The pointer leads into facts and is valid
// until that list changes.
const std::string* ExpectedControl::Fact(const std::string& factName) const {
    for (const auto& fact : facts)
        if (fact.first == factName) return &fact.second;
    return nullptr;
}

std::vector<ExpectedControl> ParseExpectation(const std::string& text) {
    std::vector<ExpectedControl> controls;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches the text as an editor shows
    // it.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "expected window, line " + std::to_string(number) + ": ";
        if (line.front() == '[') {
            if (line.back() != ']') throw std::runtime_error(where + "a section without its closing ]");
            std::istringstream words(line.substr(1, line.size() - 2));
            ExpectedControl control;
            std::string word;
            words >> control.name;
            // "[Edit1 in Panel1]" gives the name Edit1 and the parent Panel1.
            if (words >> word) {
                if (word == "menu") {
                    control.isMenu = true;
                } else if (word != "in" || !(words >> control.parent)) {
                    throw std::runtime_error(where + "a section is [Name], [Name in Parent] or [Name menu]");
                }
            }
            controls.push_back(std::move(control));
            continue;
        }
        // Splits at the first colon, so a value may contain more of them.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw std::runtime_error(where + "a fact is \"name: value\"");
        if (controls.empty()) throw std::runtime_error(where + "a fact before the first section");
        controls.back().facts.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return controls;
}

std::string EmbeddedExpectation() {
    HRSRC resource = FindResourceW(nullptr, L"EXPECTED", MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!resource) throw std::runtime_error("the expected window (resource EXPECTED) is missing");
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
    // Resource data has no terminating null, so the length must come from SizeofResource.
    return std::string(bytes, SizeofResource(nullptr, resource));
}

}  // namespace inspect
