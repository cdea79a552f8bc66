/*
 * Turns form data into bytes by appending to one growing buffer, with multi-byte numbers stored
 * low byte first. Values go out as a one-byte tag followed by a payload, and Little, ShortString
 * and Count write the numbers and lengths and hold the limits. The writer keeps no record of
 * nesting, so the caller must issue the signature, record heads, property paths, values and list
 * ends in stream order. A throw takes back nothing already appended. The free encoders for tree
 * and list items build buffers of their own and cut long texts where the writer would throw.
 */
#include "stream/writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "text/ascii.h"
#include "text/utf8.h"

namespace {

// Emits the low size bytes of value, so 0x1234 with size 2 gives 34 12. Higher bytes are dropped,
// which lets a negative number be passed as its unsigned pattern. The size must not exceed 8, the
// width of the shifted value.
void PutLittle(std::vector<uint8_t>& out, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutShortString(std::vector<uint8_t>& out, const std::string& s) {
    // The cut comes before the cast to one byte; a length of 256 would otherwise be stored as 0.
    size_t n = std::min<size_t>(s.size(), 255);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

void FormWriter::Little(uint64_t value, int size) { PutLittle(bytes_, value, size); }

// Unlike PutShortString, which cuts, this refuses a longer string, so names and values in a form
// are never shortened silently.
void FormWriter::ShortString(const std::string& s) {
    if (s.size() > 255) throw std::length_error("short string longer than 255 bytes: " + s.substr(0, 32) + "...");
    PutShortString(bytes_, s);
}

// Length field of the long values, limited to what a signed 32-bit integer holds. It counts
// elements, which are bytes for most values but 16-bit units for WriteWString.
void FormWriter::Count(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::length_error("value too long");
    Little(n, 4);
}

void FormWriter::WriteSignature() { bytes_.insert(bytes_.end(), {'T', 'P', 'F', '0'}); }

void FormWriter::WriteRecordHead(const RecordHead& head) {
    uint8_t flags = head.flags & 0x0F;
    // Bit 0x02 announces a position, so it is set here even when the caller filled in only
    // hasPosition. The reverse holds too: the bit given in head.flags alone makes the position
    // follow.
    if (head.hasPosition) flags |= 0x02;
    if (flags != 0) {
        Byte(0xF0 | flags);
        if (flags & 0x02) WriteInteger(head.position);
    }
    // With no flags the head starts directly with the length byte of the class name. That byte
    // must stay below 0xF0, or it would look like the prefix 0xF0 | flags written above.
    if (head.className.empty() || static_cast<uint8_t>(head.className.size()) >= 0xF0)
        throw std::length_error("class name must be 1 to 239 characters: '" + head.className + "'");
    ShortString(head.className);
    ShortString(head.name);
}

void FormWriter::WriteListEnd() { Byte(0); }

void FormWriter::WritePropertyPath(const std::string& path) {
    // An empty path would be the single byte 0, which reads as the end of the property list.
    if (path.empty()) throw std::length_error("empty property path");
    ShortString(path);
}

void FormWriter::WriteValueKind(ValueKind kind) { Byte(static_cast<uint8_t>(kind)); }

// Tries the ranges from narrow to wide, so 127 takes two bytes with its tag and 200 takes three,
// because the one-byte form is signed.
void FormWriter::WriteInteger(int64_t value) {
    if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteInt8(static_cast<int8_t>(value));
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteInt16(static_cast<int16_t>(value));
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteInt32(static_cast<int32_t>(value));
    } else {
        WriteInt64(value);
    }
}

void FormWriter::WriteInt8(int8_t value) {
    WriteValueKind(ValueKind::Int8);
    Little(static_cast<uint8_t>(value), 1);
}
void FormWriter::WriteInt16(int16_t value) {
    WriteValueKind(ValueKind::Int16);
    Little(static_cast<uint16_t>(value), 2);
}
void FormWriter::WriteInt32(int32_t value) {
    WriteValueKind(ValueKind::Int32);
    Little(static_cast<uint32_t>(value), 4);
}
void FormWriter::WriteInt64(int64_t value) {
    WriteValueKind(ValueKind::Int64);
    Little(static_cast<uint64_t>(value), 8);
}

// A name matched here is stored as its tag alone: True takes one byte, where the general form
// would take six (tag, length and four characters).
void FormWriter::WriteIdent(const std::string& ident) {
    if (SameText(ident, "False")) return WriteValueKind(ValueKind::False);
    if (SameText(ident, "True")) return WriteValueKind(ValueKind::True);
    if (SameText(ident, "nil")) return WriteValueKind(ValueKind::Nil);
    if (SameText(ident, "Null")) return WriteValueKind(ValueKind::Null);
    WriteIdentAsStored(ident);
}

void FormWriter::WriteIdentAsStored(const std::string& ident) {
    WriteValueKind(ValueKind::Ident);
    ShortString(ident);
}

void FormWriter::WriteText(const std::string& utf8) {
    if (IsAscii(utf8)) return WriteAnsiText(utf8);
    std::u16string utf16 = Utf8ToWide(utf8);
    // Compares payload sizes in bytes; a tie goes to UTF-16. One é is 2 bytes either way and
    // becomes a WString, while aé is 3 against 4 and stays UTF-8.
    if (utf8.size() < utf16.size() * 2) {
        WriteUtf8String(utf8);
    } else {
        WriteWString(utf16);
    }
}

void FormWriter::WriteAnsiText(const std::string& bytes) {
    // 255 is the largest length a one-byte prefix can hold; from 256 bytes on the four-byte count
    // is needed.
    if (bytes.size() >= 256) return WriteLString(bytes);
    WriteValueKind(ValueKind::String);
    ShortString(bytes);
}

void FormWriter::WriteLString(const std::string& bytes) {
    WriteValueKind(ValueKind::LString);
    Count(bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void FormWriter::WriteWString(const std::u16string& text) {
    WriteValueKind(ValueKind::WString);
    Count(text.size());
    for (char16_t unit : text) Little(unit, 2);
}

void FormWriter::WriteUtf8String(const std::string& utf8) {
    WriteValueKind(ValueKind::UTF8String);
    Count(utf8.size());
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

void FormWriter::WriteFloat(double value) { WriteExtendedBytes(EncodeExtended(value)); }

void FormWriter::WriteExtendedBytes(const std::array<uint8_t, 10>& bytes) {
    WriteValueKind(ValueKind::Extended);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

// Stores the bit pattern of the float, not a converted number: 1.0f becomes 00 00 80 3F after the
// tag.
void FormWriter::WriteSingle(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteValueKind(ValueKind::Single);
    Little(bits, 4);
}

// The units are ten-thousandths, so an amount of 12.5 is passed as 125000.
void FormWriter::WriteCurrencyUnits(int64_t units) {
    WriteValueKind(ValueKind::Currency);
    Little(static_cast<uint64_t>(units), 8);
}

void FormWriter::WriteDate(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteValueKind(ValueKind::Date);
    Little(bits, 8);
}

void FormWriter::WriteSet(const std::vector<std::string>& members) {
    WriteValueKind(ValueKind::Set);
    for (const std::string& m : members) {
        // The set has no count and ends at a zero length byte, so an empty name would end it early
        // and leave the remaining members to be read as something else.
        if (m.empty()) throw std::length_error("empty set member name");
        ShortString(m);
    }
    Byte(0);
}

void FormWriter::WriteBinary(const std::vector<uint8_t>& bytes) {
    WriteValueKind(ValueKind::Binary);
    Count(bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void FormWriter::WriteListStart() { WriteValueKind(ValueKind::List); }
void FormWriter::WriteCollectionStart() { WriteValueKind(ValueKind::Collection); }

void FormWriter::WriteCollectionItemStart(std::optional<int32_t> order) {
    // The order value starts with an integer tag of 2, 3 or 4, so a reader can tell it from the
    // 0x01 that starts the item's properties.
    if (order) WriteInteger(*order);
    Byte(0x01);
}

// Builds a 64-bit significand with an explicit leading 1, then a word of sign and 15-bit exponent.
// For 1.0, frexp gives 0.5 and e = 1, hence significand 2^63 and exponent 16383, stored as seven
// zero bytes, 80, FF 3F. Zero skips the branches and keeps both parts 0, while signbit still
// preserves the sign of -0.0.
std::array<uint8_t, 10> EncodeExtended(double value) {
    std::array<uint8_t, 10> out{};
    uint64_t significand = 0;
    int exponent = 0;  // biased
    bool negative = std::signbit(value);
    double magnitude = std::fabs(value);
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        // All NaNs share this significand; the payload of the given one is not carried over,
        // though its sign is.
        significand = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        significand = 0x8000000000000000ull;
    } else if (magnitude != 0) {
        int e;
        double fraction = std::frexp(magnitude, &e);  // magnitude = fraction * 2^e, fraction in [0.5, 1)
        significand = static_cast<uint64_t>(std::ldexp(fraction, 64));  // exact: at most 53 bits
        // frexp also normalizes subnormal doubles, and the wider exponent range holds them: the
        // smallest, 2^-1074, gets 15309.
        exponent = e - 1 + 16383;
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(significand >> (8 * i));
    uint16_t word = static_cast<uint16_t>(exponent | (negative ? 0x8000 : 0));
    out[8] = static_cast<uint8_t>(word);
    out[9] = static_cast<uint8_t>(word >> 8);
    return out;
}

// Runs twice over the nodes because a node's child count is written before its children are known.
// The first pass counts and checks the order, the second writes.
std::vector<uint8_t> EncodeTreeItems(const std::vector<TreeNodeData>& nodes) {
    std::vector<int32_t> childCounts(nodes.size(), 0);
    int32_t topLevel = 0;
    std::vector<int> ancestors;  // the open path in depth-first order
    for (size_t i = 0; i < nodes.size(); ++i) {
        int parent = nodes[i].parent;
        while (!ancestors.empty() && ancestors.back() != parent) ancestors.pop_back();
        // Closed branches have been popped, so a parent that is not on the open path empties the
        // stack. Parents -1, 0, 1, 0 pass, but -1, 0, -1, 1 fail at the last node. Parents that
        // pass are earlier indexes, which keeps the childCounts access below in range.
        if (parent >= 0 && ancestors.empty()) throw std::invalid_argument("tree nodes are not in depth-first order");
        if (parent < 0) ++topLevel; else ++childCounts[static_cast<size_t>(parent)];
        ancestors.push_back(static_cast<int>(i));
    }
    std::vector<uint8_t> out;
    PutLittle(out, static_cast<uint32_t>(topLevel), 4);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TreeNodeData& node = nodes[i];
        size_t textLength = std::min<size_t>(node.text.size(), 255);
        // Six 4-byte fields and the length byte make 25; the size field itself is not counted. A
        // node with the text Root stores 29.
        PutLittle(out, 25 + textLength, 4);
        for (int32_t field : {node.imageIndex, node.selectedIndex, node.stateIndex, node.overlayIndex, node.data,
                              childCounts[i]})
            PutLittle(out, static_cast<uint32_t>(field), 4);
        PutShortString(out, node.text);
    }
    return out;
}

std::vector<uint8_t> EncodeListItems(const std::vector<ListItemData>& items) {
    std::vector<uint8_t> out(4, 0);  // the total size, filled in at the end
    PutLittle(out, items.size(), 4);
    for (const ListItemData& item : items) {
        for (int32_t field : {item.imageIndex, item.stateIndex, item.overlayIndex,
                              static_cast<int32_t>(item.subItems.size()), item.data})
            PutLittle(out, static_cast<uint32_t>(field), 4);
        PutShortString(out, item.caption);
        for (const std::string& sub : item.subItems) PutShortString(out, sub);
    }
    // The image indexes follow after all the items, in the same item and sub-item order, so a
    // reader needs the sub-item counts from the first block to assign them.
    for (const ListItemData& item : items)
        for (size_t k = 0; k < item.subItems.size(); ++k)
            PutLittle(out, static_cast<uint16_t>(k < item.subItemImages.size() ? item.subItemImages[k] : -1), 2);
    // Unlike the node size in EncodeTreeItems, this total includes its own four bytes: an empty
    // list stores 8.
    uint32_t total = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(total >> (8 * i));
    return out;
}
