#include "classlib/ranges.h"

#include <algorithm>

#include "classlib/properties.h"

RangeRule::Changes RangeRule::SetMin(int value, bool loading) {
    if (value == min_) return {};
    min_ = value;
    if (loading) {
        Changes held;
        held.Add(prop::Min);
        return held;
    }
    return Apply(prop::Min, true);
}

RangeRule::Changes RangeRule::SetMax(int value, bool loading) {
    if (value == max_) return {};
    max_ = value;
    if (loading) {
        Changes held;
        held.Add(prop::Max);
        return held;
    }
    return Apply(prop::Max, false);
}

RangeRule::Changes RangeRule::SetPosition(int value, bool loading) {
    const int before = position_;
    position_ = loading ? value : std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    Changes changes;
    if (position_ != before) changes.Add(prop::Position);
    return changes;
}

RangeRule::Changes RangeRule::Settle() { return Apply(nullptr, true); }

RangeRule::Changes RangeRule::Apply(const char* set, bool minWins) {
    const int minBefore = min_, maxBefore = max_, positionBefore = position_;
    if (!reversible_ && max_ < min_) {
        if (minWins)
            max_ = min_;
        else
            min_ = max_;
    }
    position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
    Changes changes;
    if (set == prop::Min || min_ != minBefore) changes.Add(prop::Min);
    if (set == prop::Max || max_ != maxBefore) changes.Add(prop::Max);
    if (position_ != positionBefore) changes.Add(prop::Position);
    return changes;
}
