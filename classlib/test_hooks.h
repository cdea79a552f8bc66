// What the test programs observe inside the class library. These are defined only by
// the library target classlib_testing, which compiles the components' source again
// with the hooks in and which only test programs link: the release is built without
// them, and a use of them outside the tests fails to link.
#pragma once

#include <functional>

class TComponent;

// Every hook is in this namespace (the host platform too), and the release's check
// (app/no_test_hooks.cmake) looks for the namespace as a whole.
namespace test_hooks {
// Components alive at this moment, for proving that nothing leaks.
int LiveComponentCount();
// Sees every loaded notification, in order; null stops it.
void SetLoadedObserver(std::function<void(const TComponent&)> observer);
}  // namespace test_hooks
