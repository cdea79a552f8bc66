// The one JSON writer of the reader, the inspector and the tests: the nlohmann
// library, its objects keeping the order in which their members are set, printed
// with two spaces a level. Texts must be UTF-8; another byte sequence throws.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace winread {

using Json = nlohmann::ordered_json;

inline std::string JsonText(const Json& value) { return value.dump(2) + "\n"; }

}  // namespace winread
