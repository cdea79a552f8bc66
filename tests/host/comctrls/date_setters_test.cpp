// The Date and Time setters of the date controls: which part of a value each keeps,
// and when MinDate and MaxDate reject a date.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "classlib/calendars.h"
#include "classlib/datetimeparts.h"
#include "classlib/testing/host_platform.h"

namespace {

// Keeps the announced names in the order they came, so a test can check that a change was
// announced, how often, and that nothing else was.
class RecordingPeer : public ControlPeer {
public:
    void PropertyChanged(const char* name) override { changes.push_back(name); }
    std::vector<std::string> changes;
};

// A control created at the fixed moment `now`, with a peer that records changes.
template <class Control>
struct Created {
    // The constructor reads the clock, so fixing it is the way to give a new control a chosen
    // starting value. The clock is released straight after, and the peer is attached last, so the
    // changes it records start after construction.
    explicit Created(double now) {
        scope.platform.fixedNow = now;
        control = std::make_unique<Control>(nullptr);
        scope.platform.fixedNow.reset();
        auto recorder = std::make_unique<RecordingPeer>();
        // Taken before the move, because the control owns the recorder from SetPeer on. This
        // pointer is only for looking and is valid while the control keeps that peer.
        peer = recorder.get();
        control->SetPeer(std::move(recorder));
    }
    test_hooks::HostPlatformScope scope;  // first made, last gone
    std::unique_ptr<Control> control;
    RecordingPeer* peer;
};

struct SetterCase {
    const char* name;
    // The control's value before the setter runs, given to it through the fixed clock.
    double held;
    bool setTime;  // false: Date
    double value;
    // Also decides the notification check: when it equals held, the peer must hear nothing.
    double expected;
    const char* expectedParts = nullptr;  // the result taken apart, where rounding matters
};

std::string PartsText(const DateTimeParts& p) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second, p.millisecond);
    return text;
}

class DateTimePickerSetters : public testing::TestWithParam<SetterCase> {};

// Checks the starting value exactly, applies one setter, then checks the combined value and the
// announcements. Both setters change the one stored value, so either is announced as DateTime,
// once.
TEST_P(DateTimePickerSetters, KeepTheirPartOfTheValue) {
    const SetterCase& c = GetParam();
    Created<TDateTimePicker> picker(c.held);
    ASSERT_EQ(c.held, picker.control->DateTime());
    if (c.setTime) {
        picker.control->SetTime(c.value);
    } else {
        picker.control->SetDate(c.value);
    }
    EXPECT_DOUBLE_EQ(c.expected, picker.control->DateTime());
    if (c.expectedParts) {
        EXPECT_EQ(c.expectedParts, PartsText(DecodeDateTime(picker.control->DateTime())));
    }
    const bool changed = c.expected != c.held;
    EXPECT_EQ(changed ? std::vector<std::string>{"DateTime"} : std::vector<std::string>{}, picker.peer->changes);
}

// The whole part and the fraction combine by sign. Day 38840 with the held 0.25 gives 38840.25,
// while -3.7 is cut to day -3 and the time is subtracted, giving -3.25. The time of day is the
// size of the fraction, so a held -2.75 contributes 0.75 and day 10 becomes 10.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimePickerSetters,
    testing::Values(
        SetterCase{"DateTakesTheDaysAndKeepsTheTimeHeld", 40000.25, false, 38840.9197591782, 38840.25},
        SetterCase{"NegativeDaysSubtractTheTimeHeld", 40000.25, false, -3.7, -3.25},
        SetterCase{"NegativeHeldValueGivesItsTimeOfDay", -2.75, false, 10.1, 10.75},
        SetterCase{"ZeroDaysOfANegativeFractionAreNotNegative", 40000.25, false, -0.5, 0.25},
        SetterCase{"TimeTakesTheTimeAndKeepsTheDaysHeld", 38840.5, true, 38840.9197591782, 38840.9197591782},
        SetterCase{"TimeEqualToTheHeldOneChangesNothing", 38840.25, true, 12.25, 38840.25},
        SetterCase{"TimeOfANegativeValueIsItsFraction", 38840.25, true, -5.75, 38840.75},
        SetterCase{"TimeOnANegativeDayIsSubtracted", -2.25, true, 0.5, -2.5},
        // x87 arithmetic keeps 80-bit intermediates: the sum and the milliseconds must
        // still round as in 64-bit doubles, up to the next midnight.
        SetterCase{"TimeJustBeforeMidnightRoundsToTheNextDay", 38840.25, true, 0.9999999999, 38840.9999999999,
                   "2006-05-04 00:00:00.000"}),
    [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST(DateTimePickerLoad, StoredDateThenTimeGiveTheStoredValue) {
    Created<TDateTimePicker> picker(41234.625);  // built on some day at 15:00
    picker.control->SetDate(38840.9197591782);
    picker.control->SetTime(38840.9197591782);
    // An exact comparison holds: the first call gives 38840.625, the second replaces .625 with the
    // value's own fraction, and taking a fraction off its day and adding it back loses no bits.
    EXPECT_EQ(38840.9197591782, picker.control->DateTime());
}

// Only a date is set here, so the fraction .0107370949 is dropped and the .625 from construction
// stays on day 38840.
TEST(MonthCalendarLoad, StoredDateKeepsTheTimeOfConstruction) {
    Created<TMonthCalendar> calendar(41234.625);
    calendar.control->SetDate(38840.0107370949);
    EXPECT_DOUBLE_EQ(38840.625, calendar.control->DateTime());
}

struct LimitCase {
    const char* name;
    double held, minDate, maxDate, value;
    std::optional<double> accepted;  // empty: rejected
    // Compared only when accepted is empty; the accepting cases leave it blank.
    const char* message;
};

class DateLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(DateLimits, CompareTheCombinedValueOnlyWithNonZeroLimits) {
    const LimitCase& c = GetParam();
    Created<TMonthCalendar> calendar(c.held);
    // A limit of 0 stands for no limit, so a case can switch off either side.
    calendar.control->SetMinDate(c.minDate);
    calendar.control->SetMaxDate(c.maxDate);
    if (c.accepted) {
        calendar.control->SetDate(c.value);
        EXPECT_DOUBLE_EQ(*c.accepted, calendar.control->DateTime());
        return;
    }
    try {
        calendar.control->SetDate(c.value);
        FAIL() << "accepted " << calendar.control->DateTime();
    } catch (const EDateTimeError& error) {
        // The message quotes the combined value, such as 38840.25, and not the 38840.9 that was
        // passed in.
        EXPECT_EQ(c.message, error.Message());
    }
    EXPECT_EQ(c.held, calendar.control->DateTime()) << "a rejected date leaves the value held";
}

// The argument's own fraction plays no part in the comparison. With a minimum of 38840.5, passing
// 38840.1 succeeds when the held time makes it 38840.75, and passing 38840.9 fails when the held
// time makes it 38840.25. A value equal to both limits passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateLimits,
    testing::Values(
        LimitCase{"NoLimitsAcceptAnyDay", 40000.5, 0, 0, -700000.0, -700000.5, ""},
        LimitCase{"MinDateAcceptsTheDayWithTheLaterTimeHeld", 40000.75, 38840.5, 0, 38840.1, 38840.75, ""},
        LimitCase{"MinDateRejectsTheDayWithTheEarlierTimeHeld", 40000.25, 38840.5, 0, 38840.9, std::nullopt,
                  "日付 38840.25 は最小値 38840.5 より前です"},
        LimitCase{"MaxDateAcceptsTheDayWithTheEarlierTimeHeld", 30000.25, 0, 38840.5, 38840.9, 38840.25, ""},
        LimitCase{"MaxDateRejectsTheDayWithTheLaterTimeHeld", 30000.75, 0, 38840.5, 38840.1, std::nullopt,
                  "日付 38840.75 は最大値 38840.5 より後です"},
        LimitCase{"ValueOnTheLimitIsAccepted", 40000.5, 38840.5, 38840.5, 38840.0, 38840.5, ""}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

}  // namespace
