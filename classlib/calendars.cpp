#include "classlib/calendars.h"

#include <cmath>

#include "classlib/platform.h"

const EnumInfo DTCalAlignmentType{"TDTCalAlignment", {"dtaLeft", "dtaRight"}};
const EnumInfo DTDateFormatType{"TDTDateFormat", {"dfShort", "dfLong"}};
const EnumInfo DTDateModeType{"TDTDateMode", {"dmComboBox", "dmUpDown"}};
const EnumInfo DateTimeKindType{"TDateTimeKind", {"dtkDate", "dtkTime"}};
const EnumInfo CalDayOfWeekType{"TCalDayOfWeek", {"dowMonday", "dowTuesday", "dowWednesday", "dowThursday",
                                                  "dowFriday", "dowSaturday", "dowSunday", "dowLocaleDefault"}};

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
            .Integer(prop::BackColor, &C::BackColor, &C::SetBackColor, &ColorIdents)
            .Integer(prop::MonthBackColor, &C::MonthBackColor, &C::SetMonthBackColor, &ColorIdents)
            .Integer(prop::TextColor, &C::TextColor, &C::SetTextColor, &ColorIdents)
            .Integer(prop::TitleBackColor, &C::TitleBackColor, &C::SetTitleBackColor, &ColorIdents)
            .Integer(prop::TitleTextColor, &C::TitleTextColor, &C::SetTitleTextColor, &ColorIdents)
            .Integer(prop::TrailingTextColor, &C::TrailingTextColor, &C::SetTrailingTextColor, &ColorIdents)
            .Build();
    return *info;
}

void TMonthCalColors::Changed(const char*) {
    if (owner_) owner_->Changed(prop::CalColors);
}

TAMARIN_SETTER(TMonthCalColors, BackColor, TColor, backColor_)
TAMARIN_SETTER(TMonthCalColors, TextColor, TColor, textColor_)
TAMARIN_SETTER(TMonthCalColors, TitleBackColor, TColor, titleBackColor_)
TAMARIN_SETTER(TMonthCalColors, TitleTextColor, TColor, titleTextColor_)
TAMARIN_SETTER(TMonthCalColors, MonthBackColor, TColor, monthBackColor_)
TAMARIN_SETTER(TMonthCalColors, TrailingTextColor, TColor, trailingTextColor_)

const ClassInfo& TCommonCalendar::StaticClass() {
    static const auto info =
        ClassBuilder<TCommonCalendar>("TCommonCalendar", &TWinControl::StaticClass(), "ComCtrls").Build();
    return *info;
}

TCommonCalendar::TCommonCalendar(TComponent* owner)
    : TWinControl(owner), dateTime_(0), calColors_(std::make_unique<TMonthCalColors>(this)) {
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
    if (Assign(dateTime_, value)) Changed(prop::DateTime);
}

void TCommonCalendar::SetDate(double value) {
    const double combined = CombineDayAndTime(value, dateTime_);
    CheckRange(combined);
    SetDateTime(combined);
}

TAMARIN_SETTER(TCommonCalendar, MinDate, double, minDate_)
TAMARIN_SETTER(TCommonCalendar, MaxDate, double, maxDate_)

const ClassInfo& TDateTimePicker::StaticClass() {
    using D = TDateTimePicker;
    static const auto info = [] {
        ClassBuilder<D> b("TDateTimePicker", &TCommonCalendar::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Enum(prop::CalAlignment, DTCalAlignmentType, &D::CalAlignment, &D::SetCalAlignment)
            .Object(prop::CalColors, &D::CalColors)
            .Float(prop::Date, &D::Date, &D::SetDate)
            .Float(prop::Time, &D::Time, &D::SetTime)
            .Bool(prop::Checked, &D::Checked, &D::SetChecked)
            .Enum(prop::DateFormat, DTDateFormatType, &D::DateFormat, &D::SetDateFormat)
            .Enum(prop::DateMode, DTDateModeType, &D::DateMode, &D::SetDateMode)
            .String(prop::Format, &D::Format, &D::SetFormat)
            .Enum(prop::Kind, DateTimeKindType, &D::Kind, &D::SetKind)
            .Float(prop::MaxDate, &D::MaxDate, &D::SetMaxDate)
            .Float(prop::MinDate, &D::MinDate, &D::SetMinDate)
            .Bool(prop::ParseInput, &D::ParseInput, &D::SetParseInput)
            .Bool(prop::ShowCheckbox, &D::ShowCheckbox, &D::SetShowCheckbox);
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

TAMARIN_SETTER(TDateTimePicker, CalAlignment, TDTCalAlignment, calAlignment_)
TAMARIN_SETTER(TDateTimePicker, DateFormat, TDTDateFormat, dateFormat_)
TAMARIN_SETTER(TDateTimePicker, DateMode, TDTDateMode, dateMode_)
TAMARIN_SETTER(TDateTimePicker, Kind, TDateTimeKind, kind_)
TAMARIN_SETTER(TDateTimePicker, ShowCheckbox, bool, showCheckbox_)
TAMARIN_SETTER(TDateTimePicker, Checked, bool, checked_)
TAMARIN_SETTER(TDateTimePicker, Format, const std::string&, format_)
TAMARIN_SETTER(TDateTimePicker, ParseInput, bool, parseInput_)

const ClassInfo& TMonthCalendar::StaticClass() {
    using M = TMonthCalendar;
    static const auto info = [] {
        ClassBuilder<M> b("TMonthCalendar", &TCommonCalendar::StaticClass(), "ComCtrls");
        b.Creatable();
        AddControlProperties(b);
        AddTabProperties(b)
            .Bool(prop::AutoSize, &M::AutoSize, &M::SetAutoSize)
            .Object(prop::CalColors, &M::CalColors)
            .Float(prop::Date, &M::Date, &M::SetDate)
            .Enum(prop::FirstDayOfWeek, CalDayOfWeekType, &M::FirstDayOfWeek, &M::SetFirstDayOfWeek)
            .Float(prop::MaxDate, &M::MaxDate, &M::SetMaxDate)
            .Integer(prop::MaxSelectRange, &M::MaxSelectRange, &M::SetMaxSelectRange)
            .Float(prop::MinDate, &M::MinDate, &M::SetMinDate)
            .Bool(prop::MultiSelect, &M::MultiSelect, &M::SetMultiSelect)
            .Bool(prop::ShowToday, &M::ShowToday, &M::SetShowToday)
            .Bool(prop::ShowTodayCircle, &M::ShowTodayCircle, &M::SetShowTodayCircle)
            .Bool(prop::WeekNumbers, &M::WeekNumbers, &M::SetWeekNumbers);
        return b.Build();
    }();
    return *info;
}

TMonthCalendar::TMonthCalendar(TComponent* owner) : TCommonCalendar(owner) {
    InitBounds(0, 0, 191, 154);
    InitTabStop(false);
}

TAMARIN_SETTER(TMonthCalendar, MultiSelect, bool, multiSelect_)
TAMARIN_SETTER(TMonthCalendar, ShowToday, bool, showToday_)
TAMARIN_SETTER(TMonthCalendar, ShowTodayCircle, bool, showTodayCircle_)
TAMARIN_SETTER(TMonthCalendar, WeekNumbers, bool, weekNumbers_)
TAMARIN_SETTER(TMonthCalendar, FirstDayOfWeek, TCalDayOfWeek, firstDayOfWeek_)
TAMARIN_SETTER(TMonthCalendar, MaxSelectRange, int, maxSelectRange_)
TAMARIN_SETTER(TMonthCalendar, AutoSize, bool, autoSize_)
