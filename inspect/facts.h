// What the inspector reads and compares: facts as text, each either read or
// unreadable with the reason (the window reader's Reading of a text).
#pragma once

#include <windows.h>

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

// A place as the expectation and the report write it: "left,top widthxheight". The one
// parser and formatter of that text.
struct PlaceBox {
    int left = 0, top = 0, width = 0, height = 0;
    RECT Rect() const { return RECT{left, top, left + width, top + height}; }
    bool operator==(const PlaceBox& other) const {
        return left == other.left && top == other.top && width == other.width && height == other.height;
    }
};
// Empty unless the text is exactly that form.
std::optional<PlaceBox> ParsePlace(const std::string& text);
std::string Place(int left, int top, int width, int height);
std::string Place(const PlaceBox& box);
std::string Place(const RECT& rect);

}  // namespace inspect
