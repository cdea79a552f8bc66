/*
 * Keeps a pointer to the one platform in use, which CurrentPlatform hands out once SetPlatform has
 * stored it, and supplies the default clock from the C library's local time.
 */
#include "classlib/platform.h"

#include <ctime>
#include <stdexcept>

#include "classlib/datetimeparts.h"

namespace {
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
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 mean January 2025.
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = local.tm_sec;
    return EncodeDateTime(parts);
}

Platform& CurrentPlatform() {
    if (!installed) throw std::logic_error("no platform installed: the program installs one with SetPlatform first");
    return *installed;
}

void SetPlatform(Platform* platform) { installed = platform; }
