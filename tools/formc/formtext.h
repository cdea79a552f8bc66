// The form text source and its compilation into form description bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/text_nesting.h"

// A fault in the text source; the message starts with "file:line: ".
class FormSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void FailAt(const std::string& fileName, int line, const std::string& what);

// The whole source (one root record) to the bytes of a form description, "TPF0" first.
std::vector<uint8_t> CompileFormText(const std::string& source, const std::string& fileName);
