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
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t rc = iconv(cd, &in, &left, &dst, &room);
        out.append(reinterpret_cast<const typename Out::value_type*>(buffer),
                   static_cast<size_t>(dst - buffer) / sizeof(typename Out::value_type));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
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
    if (text.empty()) return {};
#ifdef _WIN32
    const auto* src = reinterpret_cast<const wchar_t*>(text.data());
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
    return Convert<std::u16string>("UTF-16LE", "CP932", text.data(), text.size(), 1, std::u16string(u"?"));
#endif
}

std::string StoredTextToAnsi(const StoredText& text) { return text.wide ? WideToAnsi(text.utf16) : text.ansi; }
std::u16string StoredTextToWide(const StoredText& text) { return text.wide ? text.utf16 : AnsiToWide(text.ansi); }

std::u16string Utf8ToWide(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

std::string WideToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}
