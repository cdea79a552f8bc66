// Shift-JIS (code page 932) <-> UTF-16. The library's 8-bit strings hold CP932 bytes
// whatever the system's code page is; characters CP932 cannot represent become '?'.
#pragma once

#include <cstddef>
#include <string>

#include "stream/format.h"

std::string WideToAnsi(const std::u16string& text);
std::u16string AnsiToWide(const std::string& text);
// Whether the byte starts a double-byte character of code page 932.
bool IsShiftJisLeadByte(unsigned char byte);
// Length in bytes (1 or 2) of the character that starts at text[at]; a lead byte
// with nothing after it counts as a character of its own.
size_t ShiftJisCharLength(const std::string& text, size_t at);

std::string StoredTextToAnsi(const StoredText& text);
std::u16string StoredTextToWide(const StoredText& text);
