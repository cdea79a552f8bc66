/*
 * Decodes the values of a form description one after another from a byte buffer held by pointer
 * and size. Each read starts a local cursor at the shared position pos_, checks the tag where the
 * value has one, and stores the new position as its last step, so an exception leaves pos_
 * unchanged. The caller supplies the order: signature first, then record heads, property paths and
 * values as the format nests them. Strict reads accept one tag, lenient ones convert several, and
 * SkipValue steps over a whole value with everything nested in it.
 */
#include "stream/reader.h"

#include <cmath>
#include <cstring>

#include "stream/bytecursor.h"
#include "stream/error.h"
#include "text/utf8.h"

namespace {

[[noreturn]] void BadValue() { ThrowStreamError(StreamFault::InvalidValue); }

// A read position that is committed to the reader only when a whole read succeeds,
// so a failed read leaves the reader where it was.
class Cursor : public ByteCursor {
public:
    using ByteCursor::ByteCursor;

    // Consumes the tag byte and rejects anything above the last known kind, so the cast yields a
    // named enumerator.
    ValueKind Kind() {
        uint8_t tag = U8();
        if (tag > kLastValueKind) BadValue();
        return static_cast<ValueKind>(tag);
    }
    // Tag 2, 3 or 4 and its payload, sign-extended.
    bool TryInteger(ValueKind kind, int32_t& out) {
        switch (kind) {
            // The cast to int8_t carries the sign: byte FF becomes -1, not 255.
            case ValueKind::Int8: out = static_cast<int8_t>(U8()); return true;
            case ValueKind::Int16: out = I16(); return true;
            case ValueKind::Int32: out = I32(); return true;
            // Nothing past the tag has been consumed here, so the caller can still try other kinds
            // with the same cursor.
            default: return false;
        }
    }
    void SkipPayload(ValueKind kind);
};

// Skips the payload of a value that holds no nested values.
void Cursor::SkipPayload(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null: case ValueKind::False: case ValueKind::True: case ValueKind::Nil:
            return;
        case ValueKind::Int8: Take(1); return;
        case ValueKind::Int16: Take(2); return;
        case ValueKind::Int32: case ValueKind::Single: Take(4); return;
        case ValueKind::Currency: case ValueKind::Date: case ValueKind::Int64: Take(8); return;
        case ValueKind::Extended: Take(10); return;
        case ValueKind::String: case ValueKind::Ident: Take(U8()); return;
        case ValueKind::Binary: case ValueKind::LString: case ValueKind::UTF8String: Take(Count(1)); return;
        // The count is in 16-bit units. Count(2) has already checked it against half the remaining
        // bytes, so doubling it cannot overflow.
        case ValueKind::WString: Take(Count(2) * 2); return;
        // A set is a run of length-prefixed names closed by a zero length, so the loop ends on
        // that byte with it consumed.
        case ValueKind::Set:
            while (size_t n = U8()) Take(n);
            return;
        case ValueKind::List: case ValueKind::Collection:
            break;
    }
    BadValue();  // containers are walked by the caller
}

double DecodeSingle(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double DecodeDouble(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

}  // namespace

// Converts a little-endian 80-bit extended: a 64-bit significand with an explicit integer bit,
// then 15 exponent bits and the sign. For 1.0 the significand is 2^63 and the exponent 16383, so
// the scale is -63 and the result 2^63 * 2^-63 = 1. Precision beyond a double is rounded away;
// ReadExtendedBytes keeps the raw bytes.
double DecodeExtended(const uint8_t bytes[10]) {
    uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = significand << 8 | bytes[i];
    int exponent = (bytes[8] | bytes[9] << 8) & 0x7FFF;
    bool negative = bytes[9] & 0x80;
    double value;
    if (exponent == 0x7FFF) {
        // The shift drops the explicit integer bit; a zero fraction means infinity, anything else
        // NaN.
        value = (significand << 1) == 0 ? HUGE_VAL : std::nan("");
    } else {
        // Exponent 0 holds denormals, whose scale is that of exponent 1.
        int scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        // ldexp gives infinity for magnitudes above the range of double and goes to a denormal or
        // zero below it.
        value = std::ldexp(static_cast<double>(significand), scale);
    }
    return negative ? -value : value;
}

FormReader::FormReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

void FormReader::ReadSignature() {
    Cursor c(data_, size_, pos_);
    if (std::memcmp(c.Take(4), "TPF0", 4) != 0) throw StreamError(StreamFault::NotAForm);
    pos_ = c.At();
}

// The names in the result point into the reader's buffer and are valid only as long as it is;
// ReadRecordHead copies them.
RecordHeadView FormReader::ReadRecordHeadView() {
    Cursor c(data_, size_, pos_);
    RecordHeadView head;
    // The prefix is optional and is told from a class name's length byte by its high four bits. F2
    // 02 05 gives flags 2 and position 5, while 05 starts a five-byte class name.
    if ((c.Peek() & 0xF0) == 0xF0) {
        head.flags = c.U8() & 0x0F;
        if (head.flags & 0x02) {
            head.hasPosition = true;
            if (!c.TryInteger(c.Kind(), head.position)) BadValue();
        }
    }
    head.className = c.ShortStringView();
    head.name = c.ShortStringView();
    pos_ = c.At();
    return head;
}

RecordHead FormReader::ReadRecordHead() {
    RecordHeadView view = ReadRecordHeadView();
    return RecordHead{view.flags, view.hasPosition, view.position, std::string(view.className),
                      std::string(view.name)};
}

std::string FormReader::ReadPropertyPath() { return ReadShortString(); }

std::string FormReader::ReadShortString() { return std::string(ReadShortStringView()); }

// Reads a bare length byte and text, with no tag before it. The view points into the buffer, not
// into a copy.
std::string_view FormReader::ReadShortStringView() {
    Cursor c(data_, size_, pos_);
    std::string_view s = c.ShortStringView();
    pos_ = c.At();
    return s;
}

ValueKind FormReader::ReadValueKind() {
    Cursor c(data_, size_, pos_);
    ValueKind kind = c.Kind();
    pos_ = c.At();
    return kind;
}

int32_t FormReader::ReadIntegerOfAnyKind() {
    Cursor c(data_, size_, pos_);
    int32_t value;
    if (!c.TryInteger(c.Kind(), value)) BadValue();
    pos_ = c.At();
    return value;
}

// Accepts the 64-bit tag and the three smaller integer tags, widening the latter with their sign.
int64_t FormReader::ReadInt64() {
    Cursor c(data_, size_, pos_);
    ValueKind kind = c.Kind();
    int64_t value;
    int32_t small;
    if (kind == ValueKind::Int64) {
        value = static_cast<int64_t>(c.U64());
    } else if (c.TryInteger(kind, small)) {
        value = small;
    } else {
        BadValue();
    }
    pos_ = c.At();
    return value;
}

double FormReader::ReadFloat() {
    Cursor c(data_, size_, pos_);
    ValueKind kind = c.Kind();
    double value;
    int32_t small;
    switch (kind) {
        case ValueKind::Extended: value = DecodeExtended(c.Take(10)); break;
        case ValueKind::Single: value = DecodeSingle(c.U32()); break;
        // Currency is stored as a count of ten-thousandths: 12500 becomes 1.25. ReadCurrencyUnits
        // returns the count itself, without rounding to a double.
        case ValueKind::Currency: value = static_cast<double>(static_cast<int64_t>(c.U64())) / 10000.0; break;
        case ValueKind::Date: value = DecodeDouble(c.U64()); break;
        default:
            // Integers of up to 32 bits are accepted as floats; a 64-bit integer is rejected.
            if (!c.TryInteger(kind, small)) BadValue();
            value = small;
    }
    pos_ = c.At();
    return value;
}

std::array<uint8_t, 10> FormReader::ReadExtendedBytes() {
    Cursor c(data_, size_, pos_);
    if (c.Kind() != ValueKind::Extended) BadValue();
    std::array<uint8_t, 10> bytes;
    std::memcpy(bytes.data(), c.Take(10), 10);
    pos_ = c.At();
    return bytes;
}

int64_t FormReader::ReadCurrencyUnits() {
    Cursor c(data_, size_, pos_);
    if (c.Kind() != ValueKind::Currency) BadValue();
    int64_t units = static_cast<int64_t>(c.U64());
    pos_ = c.At();
    return units;
}

std::string FormReader::ReadIdent() { return std::string(ReadIdentView()); }

// Constants that have their own tag come back as their identifier text, so callers can treat them
// like stored names. The view points either into the buffer or at a string literal.
std::string_view FormReader::ReadIdentView() {
    Cursor c(data_, size_, pos_);
    std::string_view ident;
    switch (c.Kind()) {
        case ValueKind::Ident: ident = c.ShortStringView(); break;
        case ValueKind::False: ident = "False"; break;
        case ValueKind::True: ident = "True"; break;
        case ValueKind::Null: ident = "Null"; break;
        case ValueKind::Nil: ident = "nil"; break;
        default: BadValue();
    }
    pos_ = c.At();
    return ident;
}

// Strings with 8-bit tags are returned as stored, with wide left false; both Unicode forms end up
// in utf16 with wide set.
StoredText FormReader::ReadText() {
    Cursor c(data_, size_, pos_);
    StoredText text;
    switch (c.Kind()) {
        case ValueKind::String: text.ansi = c.ShortString(); break;
        case ValueKind::LString: {
            size_t n = c.Count(1);
            text.ansi.assign(reinterpret_cast<const char*>(c.Take(n)), n);
            break;
        }
        case ValueKind::WString: {
            size_t n = c.Count(2);
            const uint8_t* p = c.Take(n * 2);
            text.wide = true;
            text.utf16.resize(n);
            // Units are assembled byte by byte, which needs neither alignment nor a little-endian
            // host.
            for (size_t i = 0; i < n; ++i) text.utf16[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
            break;
        }
        case ValueKind::UTF8String: {
            size_t n = c.Count(1);
            text.wide = true;
            text.utf16 = Utf8ToWide(std::string(reinterpret_cast<const char*>(c.Take(n)), n));
            break;
        }
        default: BadValue();
    }
    pos_ = c.At();
    return text;
}

std::vector<std::string> FormReader::ReadSet() {
    Cursor c(data_, size_, pos_);
    if (c.Kind() != ValueKind::Set) BadValue();
    std::vector<std::string> members;
    while (c.Peek() != 0) members.push_back(c.ShortString());
    // Consumes the zero length that ended the loop, which had only peeked at it.
    c.U8();
    pos_ = c.At();
    return members;
}

std::vector<uint8_t> FormReader::ReadBinary() {
    Cursor c(data_, size_, pos_);
    if (c.Kind() != ValueKind::Binary) BadValue();
    size_t n = c.Count(1);  // checked against the remaining bytes before allocating
    const uint8_t* p = c.Take(n);
    std::vector<uint8_t> bytes(p, p + n);
    pos_ = c.At();
    return bytes;
}

void FormReader::ReadListStart() {
    Cursor c(data_, size_, pos_);
    if (c.Kind() != ValueKind::List) BadValue();
    pos_ = c.At();
}

void FormReader::ReadCollectionStart() {
    Cursor c(data_, size_, pos_);
    if (c.Kind() != ValueKind::Collection) BadValue();
    pos_ = c.At();
}

// An item may open with an integer before its 01 marker; that number is read and dropped. Both 01
// and 02 07 01 start an item.
void FormReader::ReadCollectionItemStart() {
    Cursor c(data_, size_, pos_);
    uint8_t next = c.Peek();
    if (next >= 2 && next <= 4) {
        int32_t order;
        c.TryInteger(c.Kind(), order);
    }
    if (c.U8() != 0x01) BadValue();
    pos_ = c.At();
}

// Moves past one value of any kind, tag included. In 01 02 05 00, the list tag opens a level, 02
// 05 is skipped as an integer, and 00 closes the level and ends the walk.
void FormReader::SkipValue() {
    // What the walk is inside of; kept on an explicit stack so that deep nesting
    // costs heap, not call stack.
    enum Level : uint8_t { InList, InCollection, InItem };
    std::vector<Level> open;
    Cursor c(data_, size_, pos_);
    for (;;) {
        ValueKind kind = c.Kind();
        if (kind == ValueKind::List) {
            open.push_back(InList);
        } else if (kind == ValueKind::Collection) {
            open.push_back(InCollection);
        } else {
            c.SkipPayload(kind);
        }
        // Close what ends here and stop where the next value begins.
        bool valueFollows = false;
        // One value can end several levels at once, so this repeats until a level expects another
        // value or none is open. It also closes an empty list or collection straight after its
        // tag.
        while (!open.empty() && !valueFollows) {
            // Lists, collections and items all end with a zero byte, so one test serves the three
            // levels.
            if (c.Peek() == 0) {
                c.U8();
                open.pop_back();
            } else if (open.back() == InList) {
                valueFollows = true;
            } else if (open.back() == InCollection) {
                uint8_t next = c.Peek();
                if (next >= 2 && next <= 4) c.SkipPayload(c.Kind());
                if (c.U8() != 0x01) BadValue();
                // The next pass looks inside the new item, which may be empty and close at once.
                open.push_back(InItem);
            } else {
                c.ShortString();  // the item's property path
                valueFollows = true;
            }
        }
        // A simple value opens no level and leaves here on the first pass.
        if (open.empty()) break;
    }
    pos_ = c.At();
}
