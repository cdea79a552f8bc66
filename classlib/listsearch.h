// Typing in a list selects an item by its beginning: the typed characters collect
// into a search text, which starts afresh after a pause between two keys.
#pragma once

#include <cstdint>
#include <string>

class TStrings;

// Whether text begins with prefix, ASCII letters compared without regard to case;
// both are walked character by character, so the second byte of a double-byte
// character is never taken for a letter.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix);

class ListIncrementalSearch {
public:
    static constexpr uint32_t kPauseMs = 500;

    // A typed character: its code page 932 bytes (one, or lead and trail byte),
    // at nowMs on a millisecond clock that may wrap around. Returns the index of
    // the item to select, or -1 when the selection stays as it is.
    int Type(const std::string& character, uint32_t nowMs, const TStrings& items);
    // Backspace: removes the last character of the search text.
    int Backspace(uint32_t nowMs, const TStrings& items);
    const std::string& Text() const { return text_; }

private:
    void StartKey(uint32_t nowMs);
    int Find(const TStrings& items) const;

    std::string text_;
    uint32_t lastKeyMs_ = 0;
    bool anyKey_ = false;
};
