// A platform for the test programs on any system: 96 pixels per inch, a 12-pixel "0",
// form resources from an in-memory table, date classes that register, and the clock;
// each answer can be set. Only test programs link it (the library classlib_testing), and
// it is one of the test hooks (classlib/test_hooks.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "classlib/platform.h"

namespace test_hooks {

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

// Installs a HostPlatform of its own for the lifetime of the scope.
class HostPlatformScope {
public:
    HostPlatformScope() { SetPlatform(&platform); }
    ~HostPlatformScope() { SetPlatform(nullptr); }
    HostPlatformScope(const HostPlatformScope&) = delete;
    HostPlatformScope& operator=(const HostPlatformScope&) = delete;
    HostPlatform platform;
};

}  // namespace test_hooks
