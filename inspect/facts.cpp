#include "inspect/facts.h"

#include <cstdio>

#include "text/utf8.h"

namespace inspect {

// The project's one UTF-8 codec (text/); wchar_t is UTF-16 on this platform.
std::string Utf8(const std::wstring& text) {
    return WideToUtf8(std::u16string(text.begin(), text.end()));
}

std::wstring Wide(const std::string& utf8) {
    const std::u16string wide = Utf8ToWide(utf8);
    return std::wstring(wide.begin(), wide.end());
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The separator goes before each part but the first, so an empty list gives "".
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string ListOrNone(const std::vector<std::string>& parts) {
    return parts.empty() ? "(none)" : Join(parts);
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

// Place(8, 16, 75, 25) gives "8,16 75x25".
std::string Place(int left, int top, int width, int height) {
    return std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x" +
           std::to_string(height);
}

std::string Place(const PlaceBox& box) { return Place(box.left, box.top, box.width, box.height); }

std::string Place(const RECT& rect) { return Place(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

std::optional<PlaceBox> ParsePlace(const std::string& text) {
    PlaceBox box;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%d %dx%d%c", &box.left, &box.top, &box.width, &box.height, &tail) != 4)
        return std::nullopt;
    return box;
}

}  // namespace inspect
