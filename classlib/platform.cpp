/*
 * Keeps track of the installed platform and implements the host default, whose form resources are
 * stored and looked up under upper-cased names.
 */
#include "classlib/platform.h"

#include <ctime>

#include "classlib/datetimeparts.h"
#include "text/ascii.h"

namespace {
// Borrowed, not owned: whoever installs a platform must keep it alive until another pointer or
// null replaces it.
Platform* installed = nullptr;
}  // namespace

double Platform::Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    DateTimeParts parts;
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = local.tm_sec;
    return EncodeDateTime(parts);
}

std::optional<std::vector<uint8_t>> HostPlatform::FindFormResource(const std::string& className) {
    auto it = resources_.find(UpperAscii(className));
    if (it == resources_.end()) return std::nullopt;
    return it->second;
}

void HostPlatform::AddFormResource(const std::string& name, std::vector<uint8_t> bytes) {
    resources_[UpperAscii(name)] = std::move(bytes);
}

Platform& CurrentPlatform() { return installed ? *installed : DefaultHostPlatform(); }

HostPlatform& DefaultHostPlatform() {
    static HostPlatform host;
    return host;
}

void SetPlatform(Platform* platform) { installed = platform; }
