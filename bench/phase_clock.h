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

// The moment the program's own code first ran (its earliest static constructor):
// what comes before is the loader's, the DLLs' and the C runtime's; what follows,
// up to the entry routine, is the program's static objects.
static double firstCodeMs = 0;
__attribute__((constructor(101))) static void NoteFirstCode() { firstCodeMs = MsSinceProcessCreation(); }

// Prints "name=ms" pairs of the moments given, each as the time since the previous one.
struct PhaseClock {
    double last = 0;
    void Mark(const char* name) { MarkAt(name, MsSinceProcessCreation()); }
    void MarkAt(const char* name, double at) {
        std::printf("%s=%.2f ", name, at - last);
        last = at;
    }
    // "loaded", then name: the two parts of the time before the entry routine.
    void MarkEntry(const char* name) {
        MarkAt("loaded", firstCodeMs);
        Mark(name);
    }
    void End() {
        std::printf("total=%.2f\n", last);
        std::fflush(stdout);
    }
};
