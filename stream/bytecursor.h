// A read position over bytes, for the stream's own readers: every read goes through
// one bounds check, fields are little-endian, and running past the end raises
// StreamError Malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stream/error.h"

class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size, size_t at = 0) : data_(data), size_(size), at_(at) {}

    // The one bounds check: n more bytes must be there.
    const uint8_t* Take(size_t n) {
        if (n > size_ - at_) ThrowStreamError(StreamFault::Malformed);
        const uint8_t* p = data_ + at_;
        at_ += n;
        return p;
    }
    uint8_t Peek() const {
        if (at_ >= size_) ThrowStreamError(StreamFault::Malformed);
        return data_[at_];
    }
    size_t Remaining() const { return size_ - at_; }
    size_t At() const { return at_; }

    uint8_t U8() { return *Take(1); }
    uint16_t U16() {
        const uint8_t* p = Take(2);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    uint32_t U32() {
        const uint8_t* p = Take(4);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    uint64_t U64() {
        uint64_t low = U32();
        return low | uint64_t(U32()) << 32;
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A signed 4-byte count of elements of elementSize bytes, checked against what is left.
    size_t Count(size_t elementSize) {
        int32_t n = I32();
        if (n < 0 || static_cast<size_t>(n) > Remaining() / elementSize) ThrowStreamError(StreamFault::Malformed);
        return static_cast<size_t>(n);
    }
    std::string_view ShortStringView() {
        size_t n = U8();
        const uint8_t* p = Take(n);
        return std::string_view(reinterpret_cast<const char*>(p), n);
    }
    std::string ShortString() { return std::string(ShortStringView()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_;
};
