// Microseconds per construction of TForm1 from the executable's TFORM1 resource:
// without windows, and with the form's windows created (and destroyed with it).
// Run by hand under Wine; prints the median and the best of several rounds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "classlib/win/application.h"
#include "classlib/win/forms_win.h"
#include "forms/Unit1.h"

namespace {

double Now() {
    static const double ticksPerMicrosecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1e6;
    }();
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return static_cast<double>(ticks.QuadPart) / ticksPerMicrosecond;
}

// Returns the median.
double Report(const char* name, int rounds, int perRound, const std::function<void()>& construct) {
    construct();  // one-time caches: fonts, window classes
    std::vector<double> perConstruction;
    for (int round = 0; round < rounds; ++round) {
        const double start = Now();
        for (int i = 0; i < perRound; ++i) construct();
        perConstruction.push_back((Now() - start) / perRound);
    }
    std::sort(perConstruction.begin(), perConstruction.end());
    const double median = perConstruction[perConstruction.size() / 2];
    std::printf("%-26s %9.1f us per construction (median of %d rounds of %d; best %.1f us)\n", name, median,
                rounds, perRound, perConstruction.front());
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    const int perRound = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    constexpr int kRounds = 7;
    const double bare = Report("TForm1 without windows", kRounds, perRound, [] { TForm1 form(nullptr); });
    const double windowed = Report("TForm1 with its windows", kRounds, perRound, [] {
        TForm1 form(nullptr);
        CreateFormWindow(form);
        Application->ProcessMessages();
    });
    std::printf("%-26s %9.1f us (the difference of the medians)\n", "creating the windows", windowed - bare);
    return 0;
}
