#include "classlib/platform.h"

#include <ctime>

namespace {
Platform* installed = nullptr;

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Days from 1899-12-30 to the civil date (proleptic Gregorian).
long DaysFromEpoch(int year, int month, int day) {
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;  // 25569: 1899-12-30 to 1970-01-01
}
}  // namespace

double Platform::Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return static_cast<double>(DaysFromEpoch(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)) +
           seconds / 86400.0;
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
