/*
 * Reads a form description out of the executable, makes damaged copies of it, and serves the bytes
 * held in `description` whenever TFORM1 is asked for. Other form names go to the wrapped platform.
 * Text measurements are passed on as well, after the font's settings are added to a set that keeps
 * equal ones once.
 */
#include "form_source.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "classlib/graphics.h"

std::vector<uint8_t> ResourceBytes(const wchar_t* name) {
    HRSRC resource = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!resource) return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
    if (!bytes) return {};
    return std::vector<uint8_t>(bytes, bytes + SizeofResource(nullptr, resource));
}

// All choices are drawn from `rng`, so the same seed and the same sequence of calls give the same
// damage.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& original, std::mt19937& rng) {
    std::vector<uint8_t> bytes = original;
    auto below = [&rng](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    switch (rng() % 3) {
        case 0:  // bit flips
            for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips)
                bytes[below(bytes.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:  // cut short
            bytes.resize(below(bytes.size()));
            break;
        default: {  // a run of records or entries copied over or in front of another place
            const size_t from = below(bytes.size());
            // Bounded by what is left after `from`: with 1000 bytes and `from` at 950, the length
            // is 1 to 50.
            const size_t length = 1 + below(std::min<size_t>(200, bytes.size() - from));
            const std::vector<uint8_t> piece(bytes.begin() + from, bytes.begin() + from + length);
            const size_t to = below(bytes.size());
            // Half the time the piece replaces what stands at `to`; otherwise it pushes that back
            // and the copy grows.
            if (rng() % 2) bytes.erase(bytes.begin() + to, bytes.begin() + std::min(bytes.size(), to + length));
            bytes.insert(bytes.begin() + std::min(to, bytes.size()), piece.begin(), piece.end());
        }
    }
    return bytes;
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
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper == "TFORM1") return description;
    return windows_.FindFormResource(className);
}
