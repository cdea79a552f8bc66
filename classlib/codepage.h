// Shift-JIS (code page 932) <-> UTF-16. The library's 8-bit strings hold CP932 bytes
// whatever the system's code page is; characters CP932 cannot represent become '?'.
#pragma once

#include <string>

#include "stream/format.h"
#include "text/utf8.h"  // UTF-8 <-> UTF-16, for messages, with the same string types

std::string WideToAnsi(const std::u16string& text);
std::u16string AnsiToWide(const std::string& text);
std::string StoredTextToAnsi(const StoredText& text);
std::u16string StoredTextToWide(const StoredText& text);
