// One forward pass over a form description with one byte of look-ahead.
// Every read goes through one bounds check; running out raises StreamError
// Malformed, a tag the caller does not accept raises StreamError InvalidValue.
// A failed read leaves the position where it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stream/error.h"
#include "stream/format.h"

// The same head as views into the reader's bytes: valid while those bytes live.
struct RecordHeadView {
    uint8_t flags = 0;
    bool hasPosition = false;
    int32_t position = 0;
    std::string_view className;
    std::string_view name;
};

class FormReader {
public:
    // The bytes are not copied and must outlive the reader.
    FormReader(const uint8_t* data, size_t size);

    void ReadSignature();                  // "TPF0", else StreamError NotAForm
    RecordHead ReadRecordHead();
    bool EndOfList() const;                // next byte is 0x00 (not consumed); runs out -> error
    void ReadListEnd();                    // consumes the 0x00 that ends a list
    std::string ReadPropertyPath();        // a short string
    std::string ReadShortString();
    // Reads without a copy: views into the bytes, valid while they live.
    RecordHeadView ReadRecordHeadView();
    std::string_view ReadShortStringView();
    std::string_view ReadIdentView();

    ValueKind NextValue() const;           // peeks the tag; above 20 -> InvalidValue
    ValueKind ReadValueKind();             // consumes the tag

    int32_t ReadInteger();                 // tags 2, 3, 4, sign-extended
    int64_t ReadInt64();                   // tags 19, 2, 3, 4
    double ReadFloat();                    // tags 5, 2, 3, 4 (also 15, 16, 17 for variants)
    std::string ReadIdent();               // tags 7, 8, 9, 0 ("Null"), 13 ("nil")
    StoredText ReadText();                 // tags 6, 12, 18, 20
    std::vector<std::string> ReadSet();    // tag 11
    std::vector<uint8_t> ReadBinary();     // tag 10, copied whole
    void ReadListStart();                  // tag 1
    void ReadCollectionStart();            // tag 14
    // One collection item's head: an optional order value (2, 3, 4, discarded),
    // then the byte 0x01, else InvalidValue.
    void ReadCollectionItemStart();
    void SkipValue();                      // any value, whole, lists and collections included

    // Exact forms for tools that must reproduce the stored bytes.
    std::array<uint8_t, 10> ReadExtendedBytes();  // tag 5, the 10 bytes as stored
    int64_t ReadCurrencyUnits();                  // tag 16, the amount times 10,000

    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }

private:
    int32_t ReadIntegerOfAnyKind();

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The most frequent reads, inline; their errors are raised out of line.
inline bool FormReader::EndOfList() const {
    if (pos_ >= size_) ThrowStreamError(StreamFault::Malformed);
    return data_[pos_] == 0;
}

inline void FormReader::ReadListEnd() {
    if (!EndOfList()) ThrowStreamError(StreamFault::InvalidValue);
    ++pos_;
}

inline ValueKind FormReader::NextValue() const {
    if (pos_ >= size_) ThrowStreamError(StreamFault::Malformed);
    if (data_[pos_] > kLastValueKind) ThrowStreamError(StreamFault::InvalidValue);
    return static_cast<ValueKind>(data_[pos_]);
}

inline int32_t FormReader::ReadInteger() {
    if (size_ - pos_ >= 2 && data_[pos_] == static_cast<uint8_t>(ValueKind::Int8)) {
        pos_ += 2;
        return static_cast<int8_t>(data_[pos_ - 1]);
    }
    return ReadIntegerOfAnyKind();
}

// The 80-bit x87 extended format, decoded portably (no long double).
double DecodeExtended(const uint8_t bytes[10]);
