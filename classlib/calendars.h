// The date controls: date-time picker and month calendar over a shared base.
#pragma once

#include "classlib/controls.h"

// Declared ahead because the two classes refer to each other: the colours point back to their
// calendar, and the calendar owns its colours.
class TCommonCalendar;

// TMonthCalColors's published properties.
#define TMONTHCALCOLORS_PROPERTIES(P)                                                            \
    P(plain, TColor, BackColor, backColor_, clWindow, &ColorIdents)                              \
    P(plain, TColor, MonthBackColor, monthBackColor_, clWhite, &ColorIdents)                     \
    P(plain, TColor, TextColor, textColor_, clWindowText, &ColorIdents)                          \
    P(plain, TColor, TitleBackColor, titleBackColor_, clActiveCaption, &ColorIdents)             \
    P(plain, TColor, TitleTextColor, titleTextColor_, clWhite, &ColorIdents)                     \
    P(plain, TColor, TrailingTextColor, trailingTextColor_, clInactiveCaptionText, &ColorIdents)

// The colours of one calendar, kept as an object of their own with published properties. Whichever
// colour changes, Changed drops its name and reports CalColors on the calendar, so a listener
// there learns that the colours changed but not which one.
class TMonthCalColors : public TPersistent {
    TAMARIN_CLASS(TMonthCalColors, TMONTHCALCOLORS_PROPERTIES)
public:
    // owner: the calendar that shows the colours, told of every change.
    explicit TMonthCalColors(TCommonCalendar* owner) : owner_(owner) {}

private:
    // The owner announces a change of a colour as its CalColors.
    void Changed(const char* propertyName);

    // Not owned. The calendar creates this object with itself as owner and holds it in calColors_,
    // so the pointer lasts as long as the colours do. Changed does nothing when it is null.
    TCommonCalendar* owner_;
};

// Date-time values are days since 1899-12-30, the fraction being the time of day.
// A date outside a non-zero MinDate/MaxDate raises EDateTimeError.
class EDateTimeError : public Exception {
public:
    using Exception::Exception;
    // Lets code that holds only an Exception reference name the actual class.
    const char* ClassName() const override { return "EDateTimeError"; }
};

// TCommonCalendar's properties, published by the classes below.
// Date: Keeps the whole days of the value and the time of day already held.
#define TCOMMONCALENDAR_PROPERTIES(P)      \
    P(readonly, CalColors)                 \
    P(custom, double, Date, dateTime_, {}) \
    P(plain, double, MaxDate, maxDate_, 0) \
    P(plain, double, MinDate, minDate_, 0)

// The shared base keeps one value, dateTime_, from which the date and the time of day are both
// taken. Its own class record in calendars.cpp is built with no properties; TDateTimePicker and
// TMonthCalendar name the ones they publish. The constructor starts the value at the platform's
// current time and makes the control a tab stop.
class TCommonCalendar : public TWinControl {
    TAMARIN_CLASS(TCommonCalendar, TCOMMONCALENDAR_PROPERTIES)
public:
    // Registers the platform's date classes first; EComponentError when that fails.
    explicit TCommonCalendar(TComponent* owner);
    // Returns day and time of day together: 2.5 is noon on 1900-01-01, two days after day 0.
    double DateTime() const { return dateTime_; }
    // The calendar keeps ownership, so a caller must not delete the result. The constructor
    // creates the object, so it is there from the start.
    TMonthCalColors* CalColors() const { return calColors_.get(); }

protected:
    // TMonthCalColors::Changed calls Changed on the calendar from outside its class hierarchy;
    // friendship opens the members that are not public.
    friend class TMonthCalColors;
    // Takes the value as it is, without a range check, so a caller that needs the limits kept
    // calls CheckRange first, as SetDate does. An announcement follows only when Assign returns
    // true.
    void SetDateTime(double value);
    // Both limits are inclusive, and a limit of 0 means none. With MinDate 10 and MaxDate 0, the
    // value 9.5 throws, while 10 and 50000 pass.
    void CheckRange(double value) const;

private:
    // Built with the calendar itself as owner, and destroyed with it.
    std::unique_ptr<TMonthCalColors> calColors_;
};

// This and the next three enumerations are the types of picker properties. In each, the first
// value is the default given in TDATETIMEPICKER_PROPERTIES: left aligned, short date, combo box,
// date.
TAMARIN_ENUM(TDTCalAlignment, DTCalAlignmentType, dtaLeft, dtaRight);
TAMARIN_ENUM(TDTDateFormat, DTDateFormatType, dfShort, dfLong);
TAMARIN_ENUM(TDTDateMode, DTDateModeType, dmComboBox, dmUpDown);
TAMARIN_ENUM(TDateTimeKind, DateTimeKindType, dtkDate, dtkTime);

// TDateTimePicker's published properties.
#define TDATETIMEPICKER_PROPERTIES(P)                                                                    \
    P(creatable)                                                                                         \
    P(group, Control)                                                                                    \
    P(group, Tab)                                                                                        \
    P(plain, TDTCalAlignment, CalAlignment, calAlignment_, TDTCalAlignment::dtaLeft, DTCalAlignmentType) \
    P(readonly, CalColors)                                                                               \
    P(publish, Date)                                                                                     \
    P(publish, Time)                                                                                     \
    P(plain, bool, Checked, checked_, true)                                                              \
    P(plain, TDTDateFormat, DateFormat, dateFormat_, TDTDateFormat::dfShort, DTDateFormatType)           \
    P(plain, TDTDateMode, DateMode, dateMode_, TDTDateMode::dmComboBox, DTDateModeType)                  \
    P(plain, std::string, Format, format_, {})                                                           \
    P(plain, TDateTimeKind, Kind, kind_, TDateTimeKind::dtkDate, DateTimeKindType)                       \
    P(publish, MaxDate)                                                                                  \
    P(publish, MinDate)                                                                                  \
    P(plain, bool, ParseInput, parseInput_, false)                                                       \
    P(plain, bool, ShowCheckbox, showCheckbox_, false)

// Date and Time are two ways into the same held value. From 100.25, setting Time to 7.5 gives
// 100.5, because only the fraction is taken; setting Date to 200 then gives 200.5, because only
// the whole days are.
class TDateTimePicker : public TCommonCalendar {
    TAMARIN_CLASS(TDateTimePicker, TDATETIMEPICKER_PROPERTIES)
public:
    explicit TDateTimePicker(TComponent* owner);
    // Keeps the whole days held and takes the time of day of the value; nothing
    // happens when the time of day is already that.
    double Time() const { return DateTime(); }
    // Only the fractions are compared, so with 100.25 held a value of 7.25 returns early and
    // nothing is announced, although the whole days differ.
    void SetTime(double value);
};

// The week starts with Monday here, unlike C's tm_wday, which starts with Sunday. The value after
// the seven days names no day; it is the default of FirstDayOfWeek.
TAMARIN_ENUM(TCalDayOfWeek, CalDayOfWeekType,
    dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, dowSaturday, dowSunday,
    dowLocaleDefault);

// TMonthCalendar's published properties.
#define TMONTHCALENDAR_PROPERTIES(P)                                                                            \
    P(creatable)                                                                                                \
    P(group, Control)                                                                                           \
    P(group, Tab)                                                                                               \
    P(plain, bool, AutoSize, autoSize_, false)                                                                  \
    P(readonly, CalColors)                                                                                      \
    P(publish, Date)                                                                                            \
    P(plain, TCalDayOfWeek, FirstDayOfWeek, firstDayOfWeek_, TCalDayOfWeek::dowLocaleDefault, CalDayOfWeekType) \
    P(publish, MaxDate)                                                                                         \
    P(plain, int, MaxSelectRange, maxSelectRange_, 31)                                                          \
    P(publish, MinDate)                                                                                         \
    P(plain, bool, MultiSelect, multiSelect_, false)                                                            \
    P(plain, bool, ShowToday, showToday_, true)                                                                 \
    P(plain, bool, ShowTodayCircle, showTodayCircle_, true)                                                     \
    P(plain, bool, WeekNumbers, weekNumbers_, false)

// Publishes Date but not Time. The held value still has a time of day, first taken from the clock
// at construction, and SetDate carries it over to each new date.
class TMonthCalendar : public TCommonCalendar {
    TAMARIN_CLASS(TMonthCalendar, TMONTHCALENDAR_PROPERTIES)
public:
    // The base constructor runs first and turns the tab stop on; this one turns it off again.
    explicit TMonthCalendar(TComponent* owner);
};
