// The services the portable core asks of the platform. The host default answers
// 96 pixels per inch, a 12-pixel "0", form resources from an in-memory table and
// successful date-class registration; tests and the Windows layer install others.
#pragma once

#include <cstdint>
#include <map>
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

class HostPlatform : public Platform {
public:
    int ScreenPixelsPerInch() override { return pixelsPerInch; }
    int TextHeightOfZero(const TFont&) override { return textHeightOfZero; }
    std::optional<std::vector<uint8_t>> FindFormResource(const std::string& className) override;
    bool RegisterDateClasses() override { return dateClassesRegister; }
    double Now() override { return fixedNow ? *fixedNow : Platform::Now(); }

    void AddFormResource(const std::string& name, std::vector<uint8_t> bytes);
    void ClearFormResources() { resources_.clear(); }

    int pixelsPerInch = 96;
    int textHeightOfZero = 12;
    bool dateClassesRegister = true;
    std::optional<double> fixedNow;

private:
    std::map<std::string, std::vector<uint8_t>> resources_;  // keyed by upper-case name
};

// The installed platform; the host default unless SetPlatform gave another.
Platform& CurrentPlatform();
HostPlatform& DefaultHostPlatform();
// Installs a platform (not owned); null restores the host default.
void SetPlatform(Platform* platform);
