// Constructs a fresh TForm1 with the input as its TFORM1 resource, on the host
// platform. A load either succeeds or fails with an error of the Exception family
// that carries a message; whatever else escapes aborts. Either way every component
// that the construction created is gone afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "classlib/test_hooks.h"
#include "classlib/testing/host_platform.h"
#include "classlib/sysutils.h"
#include "forms/Unit1.h"

namespace {

test_hooks::HostPlatform& FuzzPlatform() {
    static test_hooks::HostPlatform* platform = [] {
        auto* installed = new test_hooks::HostPlatform;
        installed->fixedNow = 45000.5;  // the calendars read the clock; keep runs repeatable
        SetPlatform(installed);
        return installed;
    }();
    return *platform;
}

[[noreturn]] void Fail(const char* what, const char* detail) {
    std::fprintf(stderr, "fuzz_loader: %s: %s\n", what, detail);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test_hooks::HostPlatform& platform = FuzzPlatform();
    platform.ClearFormResources();
    platform.AddFormResource("TFORM1", std::vector<uint8_t>(data, data + size));

    const int liveBefore = test_hooks::LiveComponentCount();
    try {
        TForm1 form(nullptr);
    } catch (const Exception& error) {
        if (error.Message().empty()) Fail(error.ClassName(), "raised without a message");
    } catch (const std::exception& error) {
        Fail("an error outside the Exception family", error.what());
    } catch (...) {
        Fail("an error outside the Exception family", "not even a std::exception");
    }
    const int liveAfter = test_hooks::LiveComponentCount();
    if (liveAfter != liveBefore) {
        std::fprintf(stderr, "fuzz_loader: %d components before the construction, %d after\n", liveBefore,
                     liveAfter);
        std::abort();
    }
    return 0;
}
