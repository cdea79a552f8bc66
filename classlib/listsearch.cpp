/*
 * Finds the list item whose beginning matches the characters typed so far. Each key first goes
 * through StartKey, which drops stale text, then edits the text and searches from the first item.
 */
#include "classlib/listsearch.h"

#include "classlib/classes.h"
#include "classlib/codepage.h"
#include "text/ascii.h"

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    size_t at = 0;
    while (at < prefix.size()) {
        if (at >= text.size()) return false;
        const size_t length = ShiftJisCharLength(prefix, at);
        // Different lengths mean different characters, and stepping on would leave the two strings
        // out of step.
        if (ShiftJisCharLength(text, at) != length) return false;
        if (length == 1) {
            if (LowerAscii(text[at]) != LowerAscii(prefix[at])) return false;
        } else if (text.compare(at, 2, prefix, at, 2) != 0) {
            return false;
        }
        at += length;
    }
    return true;
}

void ListIncrementalSearch::StartKey(uint32_t nowMs) {
    // Unsigned difference: right across a wrap of the clock as well.
    if (anyKey_ && nowMs - lastKeyMs_ >= kPauseMs) text_.clear();
    anyKey_ = true;
    lastKeyMs_ = nowMs;
}

int ListIncrementalSearch::Type(const std::string& character, uint32_t nowMs, const TStrings& items) {
    StartKey(nowMs);
    text_ += character;
    return Find(items);
}

int ListIncrementalSearch::Backspace(uint32_t nowMs, const TStrings& items) {
    StartKey(nowMs);
    size_t last = 0;
    // Walks from the front, since a trail byte can look like a letter when read from behind.
    for (size_t at = 0; at < text_.size(); at += ShiftJisCharLength(text_, at)) last = at;
    text_.erase(last);
    return Find(items);
}

int ListIncrementalSearch::Find(const TStrings& items) const {
    if (items.Count() == 0) return -1;
    // Nothing left to match selects the first item.
    if (text_.empty()) return 0;
    for (int i = 0; i < items.Count(); ++i) {
        if (StartsWithIgnoringCase(items.Get(i), text_)) return i;
    }
    // The text is kept after a miss.
    return -1;
}
