// Form description bytes back to the text source that tools/formc compiles.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The text of a whole description ("TPF0" first). Reading errors propagate as the
// reader raises them (StreamError); nesting deeper than the text allows raises DumpError.
std::string DumpForm(const std::vector<uint8_t>& description);

class DumpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the RCDATA resource of that name (case ignored) in a PE image, the first
// language found; nullopt when the image has none. A malformed image raises DumpError.
std::optional<std::vector<uint8_t>> FindRcData(const std::vector<uint8_t>& image, const std::string& name);

bool LooksLikePE(const std::vector<uint8_t>& image);
