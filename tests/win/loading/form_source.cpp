/*
 * Serves one form's description from memory and hands other lookups and the text measuring to
 * `windows_`, recording which font settings were measured.
 */
#include "form_source.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "classlib/graphics.h"

// A null module means the running executable; a resource that can't be found or loaded gives an
// empty vector.
std::vector<uint8_t> ResourceBytes(const wchar_t* name) {
    HRSRC resource = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!resource) return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
    if (!bytes) return {};
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(nullptr, resource));
}

FontSettings SettingsOf(const TFont& font) {
    return FontSettings{font.Name(), font.Height(), font.Charset(), font.Style()};
}

int ServingPlatform::TextHeightOfZero(const TFont& font) {
    measuredFonts.insert(SettingsOf(font));
    return windows_.TextHeightOfZero(font);
}

std::optional<std::vector<uint8_t>> ServingPlatform::FindFormResource(const std::string& className) {
    std::string upper = className;
    // The unsigned char parameter matters: toupper is undefined for negative values other than
    // EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // "TForm1" matches in whatever case; other names go on as spelled.
    if (upper == "TFORM1") return description;
    return windows_.FindFormResource(className);
}
