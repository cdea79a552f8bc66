// The services the portable core asks of the platform. The windows layer installs
// the program's; test programs install their own (classlib/testing/host_platform.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TFont;

class Platform {
public:
    virtual ~Platform() = default;
    virtual int ScreenPixelsPerInch() = 0;
    // Height in pixels of the text "0" in the font, for scaling forms.
    virtual int TextHeightOfZero(const TFont& font) = 0;
    // The RCDATA resource of that name, names compared without regard to case.
    virtual std::optional<std::vector<uint8_t>> FindFormResource(const std::string& className) = 0;
    virtual bool RegisterDateClasses() = 0;
    // The current local date-time (days since 1899-12-30).
    virtual double Now();
};

// The installed platform; std::logic_error when none is.
Platform& CurrentPlatform();
// Installs a platform (not owned); null uninstalls it.
void SetPlatform(Platform* platform);
