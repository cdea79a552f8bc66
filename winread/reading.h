// What a read of another program gives: the value, or the reason it could not be
// read. No value stands for a failed read (no "" for a message that timed out, no
// "(none)" for an error): a reader that fails says why, and its callers pass the
// reason on or compare nothing.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace winread {

template <class T>
struct Reading {
    std::optional<T> value;     // empty: unreadable
    std::string whyUnreadable;  // when empty

    explicit operator bool() const { return value.has_value(); }
    // The value; throws std::runtime_error with the reason when there is none.
    const T& Get() const {
        if (!value) throw std::runtime_error(whyUnreadable);
        return *value;
    }
};

template <class T>
Reading<T> Got(T value) {
    return Reading<T>{std::move(value), {}};
}

template <class T>
Reading<T> NotRead(std::string why) {
    return Reading<T>{std::nullopt, std::move(why)};
}

// The value changed by how(value), or the same reason.
template <class T, class F>
auto Then(const Reading<T>& reading, F how) -> Reading<decltype(how(*reading.value))> {
    using U = decltype(how(*reading.value));
    if (!reading) return NotRead<U>(reading.whyUnreadable);
    return Got<U>(how(*reading.value));
}

}  // namespace winread
