// What the inspector reads and compares: facts as text, each either read or
// unreadable with the reason (the window reader's Reading of a text).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "winread/reading.h"

namespace inspect {

using Reading = winread::Reading<std::string>;

// The facts read for one control, by fact name.
using Readings = std::map<std::string, Reading>;

inline Reading Read(std::string value) { return Reading{std::move(value), {}}; }
inline Reading Unreadable(std::string why) { return Reading{std::nullopt, std::move(why)}; }

// Why Wine's up-down control gives no increment: the one reason the report excuses
// for that fact (ExcusedUnreadable).
inline constexpr char kUpDownReportsNoSteps[] = "the control reports no steps through UDM_GETACCEL";

// Text helpers shared by the readers.
std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);
std::string Join(const std::vector<std::string>& parts, const char* separator = ", ");
std::string ListOrNone(const std::vector<std::string>& parts);  // "(none)" when empty
std::string YesNo(bool value);
std::string Place(int left, int top, int width, int height);  // "left,top widthxheight"

}  // namespace inspect
