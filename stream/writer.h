// Produces form description bytes for the host tools, applying the encoding rules:
// the smallest integer kind, the special identifiers as their own tags, 8-bit text
// for ASCII and the shorter of UTF-8 and UTF-16 for other text, and a flags prefix
// only when a flag is set. Values too large for their field raise std::length_error.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stream/format.h"
#include "stream/payloads.h"

class FormWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    void WriteSignature();
    void WriteRecordHead(const RecordHead& head);
    void WriteListEnd();                           // the 0x00 that ends any list
    void WritePropertyPath(const std::string& path);

    void WriteInteger(int64_t value);              // tag 2, 3, 4 or 19, whichever is smallest
    void WriteIdent(const std::string& ident);     // tag 8, 9, 13, 0 for False/True/nil/Null, else 7
    void WriteText(const std::string& utf8);       // tag 6/12 for ASCII, else 20 or 18
    void WriteFloat(double value);                 // tag 5
    void WriteExtendedBytes(const std::array<uint8_t, 10>& bytes);  // tag 5, as given
    void WriteSet(const std::vector<std::string>& members);
    void WriteBinary(const std::vector<uint8_t>& bytes);
    void WriteListStart();
    void WriteCollectionStart();
    void WriteCollectionItemStart(std::optional<int32_t> order = std::nullopt);

    // Explicit kinds, for reproducing streams that do not follow the rules.
    void WriteValueKind(ValueKind kind);
    void WriteIdentAsStored(const std::string& ident);  // tag 7 whatever the name
    void WriteInt8(int8_t value);
    void WriteInt16(int16_t value);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteSingle(float value);
    void WriteCurrencyUnits(int64_t units);
    void WriteDate(double value);
    void WriteAnsiText(const std::string& bytes);  // tag 6, or 12 from 256 bytes on
    void WriteLString(const std::string& bytes);   // tag 12
    void WriteWString(const std::u16string& text); // tag 18
    void WriteUtf8String(const std::string& utf8); // tag 20

private:
    void Byte(uint8_t b) { bytes_.push_back(b); }
    void Little(uint64_t value, int size);
    void ShortString(const std::string& s);
    void Count(size_t n);

    std::vector<uint8_t> bytes_;
};

// The exact 80-bit form of a double (every double is representable).
std::array<uint8_t, 10> EncodeExtended(double value);

// Nodes must be in depth-first order with parents before children; each node's
// child count is taken from the nodes that name it as parent. Texts are cut to 255 bytes.
std::vector<uint8_t> EncodeTreeItems(const std::vector<TreeNodeData>& nodes);
// Always with the sub-item image block; a sub-item without an image gets -1.
std::vector<uint8_t> EncodeListItems(const std::vector<ListItemData>& items);
