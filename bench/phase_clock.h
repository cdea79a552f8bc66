// Milliseconds since the process was created, on the system clock that also
// stamps the creation, so that the time before the entry routine counts too.
#pragma once

#include <windows.h>

#include <cstdio>

inline double MsSinceProcessCreation() {
    FILETIME created, exited, system, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &system, &user);
    GetSystemTimePreciseAsFileTime(&now);
    auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 1e4;
}

// Prints "name=ms" pairs of the moments given, each as the time since the previous one.
struct PhaseClock {
    double last = 0;
    void Mark(const char* name) {
        const double now = MsSinceProcessCreation();
        std::printf("%s=%.2f ", name, now - last);
        last = now;
    }
    void End() {
        std::printf("total=%.2f\n", last);
        std::fflush(stdout);
    }
};
