/*
 * Converts text between UTF-8 and UTF-16 one code point at a time: each direction gathers a code
 * point from its input, checks it and writes it in the other form. Malformed input is replaced in
 * the output and is not reported to the caller.
 */
#include "text/utf8.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Continuation bytes after the lead byte, or -1 for a byte that cannot lead.
int ContinuationCount(uint8_t lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

void AppendWide(std::u16string& out, uint32_t cp) {
    if (cp >= 0x10000) {
        // Taking off 0x10000 leaves 20 bits, ten for each half: U+1F600 gives 0xF600, so 0xD83D
        // and then 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | cp >> 10));
        out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

}  // namespace

std::u16string Utf8ToWide(const std::string& utf8) {
    static const uint32_t kShortestFrom[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    auto byte = [&](size_t k) { return static_cast<uint8_t>(utf8[k]); };
    for (size_t i = 0; i < n;) {
        const uint8_t lead = byte(i);
        const int extra = ContinuationCount(lead);
        // n - i counts the lead byte too, so the strict comparison keeps the last continuation
        // byte inside the text.
        bool ok = extra >= 0 && static_cast<size_t>(extra) < n - i;
        // The mask drops the marker bits of the lead: C3 A9 starts with 0x03, and the loop makes
        // it 0x03 << 6 | 0x29 = 0xE9.
        uint32_t cp = ok ? lead & (0x7F >> extra) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const uint8_t b = byte(i + k);
            ok = (b & 0xC0) == 0x80;
            cp = cp << 6 | (b & 0x3F);
        }
        // ok is tested first because extra may be -1, which must not index the table. C0 80
        // decodes to 0, below 0x80, and is refused.
        if (ok && (cp < kShortestFrom[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        AppendWide(out, cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string WideToUtf8(const std::u16string& wide) {
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        uint32_t cp = wide[i];
        if (IsHighSurrogate(cp) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            // ++i consumes the low half as well: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[++i] - 0xDC00u);
        } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}
