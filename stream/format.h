// The vocabulary of the form description format, shared by its reader, its writer
// and the layers above: the value tags, a record's head and text as stored.
#pragma once

#include <cstdint>
#include <string>

enum class ValueKind : uint8_t {
    Null = 0, List, Int8, Int16, Int32, Extended, String, Ident, False, True, Binary,
    Set, LString, Nil, Collection, Single, Currency, Date, WString, Int64, UTF8String,
};
inline constexpr int kLastValueKind = 20;

// Text as stored: 8-bit bytes (tags 6, 12) or UTF-16 (tags 18, 20; UTF-8 is decoded).
struct StoredText {
    bool wide = false;
    std::string ansi;
    std::u16string utf16;
};

struct RecordHead {
    uint8_t flags = 0;          // lower four bits of the prefix byte, 0 without one
    bool hasPosition = false;   // flag 0x02: a child position follows the prefix
    int32_t position = 0;
    std::string className;
    std::string name;
};
