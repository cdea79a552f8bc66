/*
 * Gives each stream fault the fixed message its exception carries, and raises that exception from
 * a single function.
 */
#include "stream/error.h"

namespace {
const char* Describe(StreamFault fault) {
    switch (fault) {
        case StreamFault::Malformed: return "the form description is cut short or malformed";
        case StreamFault::InvalidValue: return "a value of a kind not accepted at this place";
        case StreamFault::NotAForm: return "not a form description (no TPF0 signature)";
    }
    // Reached only when the argument is none of the enumerators, since each of them returns above.
    return "unknown stream fault";
}
}  // namespace

StreamError::StreamError(StreamFault fault) : std::runtime_error(Describe(fault)), fault_(fault) {}

void ThrowStreamError(StreamFault fault) { throw StreamError(fault); }
