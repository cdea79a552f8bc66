// Where the loading tests get their form descriptions: the executable's own TFORM1
// resource, damaged copies of it (Mutate), and a platform that serves a copy as TFORM1.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "classlib/platform.h"
#include "tests/common/form_mutator.h"  // Mutate: damaged copies, shared with the host tests

class TFont;

// The bytes of an RCDATA resource of this executable; empty if there is none.
std::vector<uint8_t> ResourceBytes(const wchar_t* name);


// The settings by which the windows layer shares one font handle between fonts.
using FontSettings = std::tuple<std::string, int, int, uint32_t>;
FontSettings SettingsOf(const TFont& font);

// Answers like the installed Windows platform, except that the resource TFORM1 is
// `description`; notes the settings of every font whose text it measures.
class ServingPlatform : public Platform {
public:
    explicit ServingPlatform(Platform& windows) : windows_(windows) {}
    int ScreenPixelsPerInch() override { return windows_.ScreenPixelsPerInch(); }
    int TextHeightOfZero(const TFont& font) override;
    std::optional<std::vector<uint8_t>> FindFormResource(const std::string& className) override;
    bool RegisterDateClasses() override { return windows_.RegisterDateClasses(); }
    double Now() override { return windows_.Now(); }

    std::vector<uint8_t> description;
    std::set<FontSettings> measuredFonts;

private:
    Platform& windows_;
};
