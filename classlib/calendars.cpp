#include "classlib/calendars.h"

#include <cmath>

#include "classlib/platform.h"

const EnumInfo DTCalAlignmentType{"TDTCalAlignment", {"dtaLeft", "dtaRight"}};
const EnumInfo DTDateFormatType{"TDTDateFormat", {"dfShort", "dfLong"}};
const EnumInfo DTDateModeType{"TDTDateMode", {"dmComboBox", "dmUpDown"}};
const EnumInfo DateTimeKindType{"TDateTimeKind", {"dtkDate", "dtkTime"}};
const EnumInfo CalDayOfWeekType{"TCalDayOfWeek", {"dowMonday", "dowTuesday", "dowWednesday", "dowThursday",
                                                  "dowFriday", "dowSaturday", "dowSunday", "dowLocaleDefault"}};

#define SETTER(Class, Name, Type, member) \
    void Class::Set##Name(Type value) {   \
        if (member == value) return;      \
        member = value;                   \
        Changed(#Name);                   \
    }

namespace {
// The whole days of the date with the time of day of the other value; a negative
// day count takes the time of day away.
double CombineDayAndTime(double dayValue, double timeValue) {
    const double days = std::trunc(dayValue);
    const double timeOfDay = std::fabs(timeValue - std::trunc(timeValue));
    return days >= 0 ? days + timeOfDay : days - timeOfDay;
}

std::string DateText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}
}  // namespace

const ClassInfo& TMonthCalColors::StaticClass() {
    using C = TMonthCalColors;
    static const auto info =
        ClassBuilder<C>("TMonthCalColors", &TPersistent::StaticClass(), "ComCtrls")
            .Integer("BackColor", &C::BackColor, &C::SetBackColor, &ColorIdents)
            .Integer("MonthBackColor", &C::MonthBackColor, &C::SetMonthBackColor, &ColorIdents)
            .Integer("TextColor", &C::TextColor, &C::SetTextColor, &ColorIdents)
            .Integer("TitleBackColor", &C::TitleBackColor, &C::SetTitleBackColor, &ColorIdents)
            .Integer("TitleTextColor", &C::TitleTextColor, &C::SetTitleTextColor, &ColorIdents)
            .Integer("TrailingTextColor", &C::TrailingTextColor, &C::SetTrailingTextColor, &ColorIdents)
            .Build();
    return *info;
}

const ClassInfo& TCommonCalendar::StaticClass() {
    static const auto info =
        ClassBuilder<TCommonCalendar>("TCommonCalendar", &TWinControl::StaticClass(), "ComCtrls").Build();
    return *info;
}

TCommonCalendar::TCommonCalendar(TComponent* owner)
    : TWinControl(owner), dateTime_(0), calColors_(std::make_unique<TMonthCalColors>()) {
    if (!CurrentPlatform().RegisterDateClasses()) throw EComponentError(msg::CommonCalendarError);
    dateTime_ = CurrentPlatform().Now();
    InitColor(clWindow, false);
    InitTabStop(true);
}

void TCommonCalendar::CheckRange(double value) const {
    if (minDate_ != 0 && value < minDate_)
        throw EDateTimeError(::Format(msg::DateTimeBelowMin, {DateText(value), DateText(minDate_)}));
    if (maxDate_ != 0 && value > maxDate_)
        throw EDateTimeError(::Format(msg::DateTimeAboveMax, {DateText(value), DateText(maxDate_)}));
}

void TCommonCalendar::SetDateTime(double value) {
    if (value == dateTime_) return;
    dateTime_ = value;
    Changed("Date");
}

void TCommonCalendar::SetDate(double value) {
    const double combined = CombineDayAndTime(value, dateTime_);
    CheckRange(combined);
    SetDateTime(combined);
}

void TCommonCalendar::SetMinDate(double value) {
    minDate_ = value;
    Changed("MinDate");
}

void TCommonCalendar::SetMaxDate(double value) {
    maxDate_ = value;
    Changed("MaxDate");
}

const ClassInfo& TDateTimePicker::StaticClass() {
    using D = TDateTimePicker;
    static const auto info = [] {
        ClassBuilder<D> b("TDateTimePicker", &TCommonCalendar::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum("CalAlignment", DTCalAlignmentType, &D::CalAlignment, &D::SetCalAlignment)
            .Object("CalColors", &D::CalColors)
            .Float("Date", &D::Date, &D::SetDate)
            .Float("Time", &D::Time, &D::SetTime)
            .Bool("Checked", &D::Checked, &D::SetChecked)
            .Enum("DateFormat", DTDateFormatType, &D::DateFormat, &D::SetDateFormat)
            .Enum("DateMode", DTDateModeType, &D::DateMode, &D::SetDateMode)
            .String("Format", &D::Format, &D::SetFormat)
            .Enum("Kind", DateTimeKindType, &D::Kind, &D::SetKind)
            .Float("MaxDate", &D::MaxDate, &D::SetMaxDate)
            .Float("MinDate", &D::MinDate, &D::SetMinDate)
            .Bool("ParseInput", &D::ParseInput, &D::SetParseInput)
            .Bool("ShowCheckbox", &D::ShowCheckbox, &D::SetShowCheckbox);
        return b.Build();
    }();
    return *info;
}

TDateTimePicker::TDateTimePicker(TComponent* owner) : TCommonCalendar(owner) { InitBounds(0, 0, 186, 21); }

void TDateTimePicker::SetTime(double value) {
    const double held = DateTime();
    if (std::fabs(held - std::trunc(held)) == std::fabs(value - std::trunc(value))) return;
    SetDateTime(CombineDayAndTime(held, value));
}

SETTER(TDateTimePicker, CalAlignment, TDTCalAlignment, calAlignment_)
SETTER(TDateTimePicker, DateFormat, TDTDateFormat, dateFormat_)
SETTER(TDateTimePicker, DateMode, TDTDateMode, dateMode_)
SETTER(TDateTimePicker, Kind, TDateTimeKind, kind_)
SETTER(TDateTimePicker, ShowCheckbox, bool, showCheckbox_)
SETTER(TDateTimePicker, Checked, bool, checked_)
SETTER(TDateTimePicker, Format, const std::string&, format_)

const ClassInfo& TMonthCalendar::StaticClass() {
    using M = TMonthCalendar;
    static const auto info = [] {
        ClassBuilder<M> b("TMonthCalendar", &TCommonCalendar::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool("AutoSize", &M::AutoSize, &M::SetAutoSize)
            .Object("CalColors", &M::CalColors)
            .Float("Date", &M::Date, &M::SetDate)
            .Enum("FirstDayOfWeek", CalDayOfWeekType, &M::FirstDayOfWeek, &M::SetFirstDayOfWeek)
            .Float("MaxDate", &M::MaxDate, &M::SetMaxDate)
            .Integer("MaxSelectRange", &M::MaxSelectRange, &M::SetMaxSelectRange)
            .Float("MinDate", &M::MinDate, &M::SetMinDate)
            .Bool("MultiSelect", &M::MultiSelect, &M::SetMultiSelect)
            .Bool("ShowToday", &M::ShowToday, &M::SetShowToday)
            .Bool("ShowTodayCircle", &M::ShowTodayCircle, &M::SetShowTodayCircle)
            .Bool("WeekNumbers", &M::WeekNumbers, &M::SetWeekNumbers);
        return b.Build();
    }();
    return *info;
}

TMonthCalendar::TMonthCalendar(TComponent* owner) : TCommonCalendar(owner) {
    InitBounds(0, 0, 191, 154);
    InitTabStop(false);
}

SETTER(TMonthCalendar, MultiSelect, bool, multiSelect_)
SETTER(TMonthCalendar, ShowToday, bool, showToday_)
SETTER(TMonthCalendar, ShowTodayCircle, bool, showTodayCircle_)
SETTER(TMonthCalendar, WeekNumbers, bool, weekNumbers_)
SETTER(TMonthCalendar, FirstDayOfWeek, TCalDayOfWeek, firstDayOfWeek_)
SETTER(TMonthCalendar, MaxSelectRange, int, maxSelectRange_)
