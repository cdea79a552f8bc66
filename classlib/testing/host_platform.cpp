#include "classlib/testing/host_platform.h"

#include "text/ascii.h"

namespace test_hooks {

std::optional<std::vector<uint8_t>> HostPlatform::FindFormResource(const std::string& className) {
    auto it = resources_.find(UpperAscii(className));
    if (it == resources_.end()) return std::nullopt;
    return it->second;
}

void HostPlatform::AddFormResource(const std::string& name, std::vector<uint8_t> bytes) {
    resources_[UpperAscii(name)] = std::move(bytes);
}

}  // namespace test_hooks
