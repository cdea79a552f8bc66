// Case without regard to locale: only the ASCII letters A-Z and a-z have a case.
// Every other byte, each byte of a double-byte or UTF-8 character included, is
// compared and kept as it is.
#pragma once

#include <string>
#include <string_view>

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string UpperAscii(std::string text);

// Whether every byte is below 0x80.
bool IsAscii(std::string_view text);
// Equal but for the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
