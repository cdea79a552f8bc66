// The one range rule of the scroll bar, the track bar, the progress bar and the
// up-down: what Min, Max and Position become when one of them is set.
//
// After loading, a Min set above Max raises Max to it, a Max set below Min lowers Min
// to it, and the position is kept inside Min..Max (a position set outside becomes the
// nearer end). While loading, each value is held as read: a description stores the
// three in an order of its own (Max before Min, Position anywhere), and a rule applied
// between them would clamp a position to a bound read later. The end of loading
// applies the rule once (Settle): a Max below Min is raised to Min, and the position
// is clamped.
#pragma once

#include "classlib/controls.h"

class RangeRule {
public:
    // The properties one call changed, by name, in the order Min, Max, Position; the
    // control announces each.
    class Changes {
    public:
        const char* const* begin() const { return names_; }
        const char* const* end() const { return names_ + count_; }

    private:
        friend class RangeRule;
        void Add(const char* name) { names_[count_++] = name; }
        const char* names_[3] = {};
        int count_ = 0;
    };

    // reversible: the range may run backwards (Min above Max), so a bound never moves
    // the other; the position is then kept between the lower and the higher.
    RangeRule(int min, int max, bool reversible) : min_(min), max_(max), reversible_(reversible) {}

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }

    Changes SetMin(int value, bool loading);
    Changes SetMax(int value, bool loading);
    Changes SetPosition(int value, bool loading);
    // The end of loading.
    Changes Settle();

private:
    // Sets Min or Max (isMin says which bound wins where they cross).
    Changes SetBound(int& bound, int value, const char* name, bool isMin, bool loading);
    // Applies the rule to the values held, reporting what moved besides `set`.
    Changes Apply(const char* set, bool minWins);

    int min_;
    int max_;
    int position_ = 0;
    bool reversible_;
};

// The base of the scroll bar, the track bar, the progress bar and the up-down: Min, Max
// and Position kept by the rule, each change it makes announced, settled once loaded.
// The classes below publish them.
#define TRANGECONTROL_PROPERTIES(P) \
    P(derived, int, Min)            \
    P(derived, int, Max)            \
    P(derived, int, Position)

class TRangeControl : public TWinControl {
    TAMARIN_PROPERTIES(TRANGECONTROL_PROPERTIES)
public:
    void Loaded() override;

protected:
    TRangeControl(TComponent* owner, int min, int max, bool reversible)
        : TWinControl(owner), range_(min, max, reversible) {}

private:
    void Announce(const RangeRule::Changes& changes);

    RangeRule range_;
};
