// What the reader and the payload decoders find wrong with a description. The
// stream knows no message texts; the layer that loads forms turns a fault into
// the error its users see.
#pragma once

#include <cstdint>
#include <stdexcept>

enum class StreamFault : uint8_t {
    Malformed,     // the bytes end inside a value, or a count or size does not fit them
    InvalidValue,  // a tag or marker that the read does not accept at this place
    NotAForm,      // the first four bytes are not "TPF0"
};

class StreamError : public std::runtime_error {
public:
    explicit StreamError(StreamFault fault);
    StreamFault Fault() const { return fault_; }

private:
    StreamFault fault_;
};

// Raises StreamError; out of line, so that the inline reads stay small.
[[noreturn]] void ThrowStreamError(StreamFault fault);
