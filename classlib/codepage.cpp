/*
 * Converts text between UTF-16 and CP932, with the Win32 calls on Windows and iconv elsewhere, and
 * measures CP932 characters. The StoredText helpers convert only when the text is not already in
 * the wanted form.
 */
#include "classlib/codepage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#include <cerrno>
#endif

namespace {
constexpr unsigned kShiftJis = 932;

#ifndef _WIN32
// Converts with iconv; an unconvertible or broken input unit becomes the replacement.
template <class Out>
Out Convert(const char* to, const char* from, const char* bytes, size_t size, size_t unit,
            const Out& replacement) {
    Out out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char buffer[256];
    char* in = const_cast<char*>(bytes);
    size_t left = size;
    // Works through a small buffer. E2BIG only means that the buffer is full, so the next pass
    // goes on from where iconv left the input.
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t rc = iconv(cd, &in, &left, &dst, &room);
        out.append(reinterpret_cast<const typename Out::value_type*>(buffer),
                   static_cast<size_t>(dst - buffer) / sizeof(typename Out::value_type));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // Output made before the bad unit is already appended, so the replacement lands in its
            // place. One unit is skipped, then the conversion state is reset.
            out += replacement;
            const size_t skip = left < unit ? left : unit;
            in += skip;
            left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
#endif
}  // namespace

std::string WideToAnsi(const std::u16string& text) {
    // The Win32 calls treat a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
#ifdef _WIN32
    const auto* src = reinterpret_cast<const wchar_t*>(text.data());
    // The first call only measures, the second one writes. The explicit length keeps a terminator
    // out of the count.
    const int n = WideCharToMultiByte(kShiftJis, 0, src, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kShiftJis, 0, src, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
#else
    (void)kShiftJis;
    return Convert<std::string>("CP932", "UTF-16LE", reinterpret_cast<const char*>(text.data()),
                                text.size() * 2, 2, std::string("?"));
#endif
}

std::u16string AnsiToWide(const std::string& text) {
    if (text.empty()) return {};
#ifdef _WIN32
    const int n = MultiByteToWideChar(kShiftJis, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(kShiftJis, 0, text.data(), static_cast<int>(text.size()),
                        reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
#else
    // Naming the byte order keeps a byte order mark out of the result.
    return Convert<std::u16string>("UTF-16LE", "CP932", text.data(), text.size(), 1, std::u16string(u"?"));
#endif
}

bool IsShiftJisLeadByte(unsigned char byte) {
    // The gap from 0xA0 to 0xDF holds the single-byte half-width katakana.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

size_t ShiftJisCharLength(const std::string& text, size_t at) {
    // The position must be the start of a character, since a trail byte can look like a lead byte:
    // 0x83 0x83 is one character of length 2 at 0.
    return IsShiftJisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

std::string StoredTextToAnsi(const StoredText& text) { return text.wide ? WideToAnsi(text.utf16) : text.ansi; }
std::u16string StoredTextToWide(const StoredText& text) { return text.wide ? text.utf16 : AnsiToWide(text.ansi); }
