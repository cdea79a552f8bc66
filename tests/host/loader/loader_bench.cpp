// Construction of TForm1 from TFORM1 without windows.
#include <benchmark/benchmark.h>

#include "fixtures.h"

static void ConstructTForm1(benchmark::State& state) {
    PlatformScope scope;
    scope.platform.AddFormResource("TFORM1", TForm1Bytes());
    for (auto _ : state) {
        // The form is destroyed at the end of each pass, so the time covers destruction as well as
        // construction.
        TForm1 form(nullptr);
        benchmark::DoNotOptimize(form.ListView1);
    }
}
BENCHMARK(ConstructTForm1)->Unit(benchmark::kMicrosecond);
