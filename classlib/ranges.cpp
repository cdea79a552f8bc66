/*
 * Works out what a range becomes when a bound or the position is set, and announces the outcome.
 * Each setter returns the names of the properties it changed, and TRangeControl passes them one by
 * one to Changed after all three values are final. Bounds go through SetBound, which just stores
 * them while loading and otherwise hands over to Apply; Settle runs the same Apply after loading.
 */
#include "classlib/ranges.h"

#include <algorithm>

#include "classlib/properties.h"

RangeRule::Changes RangeRule::SetBound(int& bound, int value, const char* name, bool isMin, bool loading) {
    if (value == bound) return {};
    bound = value;
    if (loading) {
        Changes held;
        held.Add(name);
        return held;
    }
    return Apply(name, isMin);
}

RangeRule::Changes RangeRule::SetMin(int value, bool loading) { return SetBound(min_, value, prop::Min, true, loading); }

RangeRule::Changes RangeRule::SetMax(int value, bool loading) { return SetBound(max_, value, prop::Max, false, loading); }

RangeRule::Changes RangeRule::SetPosition(int value, bool loading) {
    const int before = position_;
    // std::clamp needs its lower limit first, so the bounds are sorted: a reversible range from 10
    // to 0 clamps to 0..10.
    position_ = loading ? value : std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    Changes changes;
    if (position_ != before) changes.Add(prop::Position);
    return changes;
}

// With no name given, only values that the rule itself moves are reported.
RangeRule::Changes RangeRule::Settle() { return Apply(nullptr, true); }

RangeRule::Changes RangeRule::Apply(const char* set, bool minWins) {
    // SetBound has already stored the new bound by now, so these copies cannot show that it
    // changed; `set` carries that news.
    const int minBefore = min_, maxBefore = max_, positionBefore = position_;
    if (!reversible_ && max_ < min_) {
        if (minWins)
            max_ = min_;
        else
            min_ = max_;
    }
    // This follows the crossing step because it needs the final bounds: with 0..100 and position
    // 50, a Max of -5 moves Min to -5 and then the position to -5.
    position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
    Changes changes;
    if (set == prop::Min || min_ != minBefore) changes.Add(prop::Min);
    if (set == prop::Max || max_ != maxBefore) changes.Add(prop::Max);
    if (position_ != positionBefore) changes.Add(prop::Position);
    return changes;
}

int TRangeControl::Min() const { return range_.Min(); }
int TRangeControl::Max() const { return range_.Max(); }
int TRangeControl::Position() const { return range_.Position(); }
void TRangeControl::SetMin(int value) { Announce(range_.SetMin(value, HasState(csLoading))); }
void TRangeControl::SetMax(int value) { Announce(range_.SetMax(value, HasState(csLoading))); }
void TRangeControl::SetPosition(int value) { Announce(range_.SetPosition(value, HasState(csLoading))); }

void TRangeControl::Loaded() {
    TWinControl::Loaded();
    Announce(range_.Settle());
}

void TRangeControl::Announce(const RangeRule::Changes& changes) {
    for (const char* name : changes) Changed(name);
}
