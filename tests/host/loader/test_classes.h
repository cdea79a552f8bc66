// A component class registered only by the tests: it has the property kinds that
// the standard classes do not publish (variant, character, 64-bit integer, wide string).
#pragma once

#include "classlib/classes.h"

class TTestHolder : public TComponent {
    TAMARIN_CLASS(TTestHolder)
public:
    explicit TTestHolder(TComponent* owner) : TComponent(owner) {}
    const Variant& Value() const { return value_; }
    void SetValue(const Variant& value) { value_ = value; }
    char Letter() const { return letter_; }
    void SetLetter(char value) { letter_ = value; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t value) { big_ = value; }
    const std::u16string& Wide() const { return wide_; }
    void SetWide(const std::u16string& value) { wide_ = value; }

private:
    Variant value_;
    char letter_ = 0;
    int64_t big_ = 0;
    std::u16string wide_;
};
