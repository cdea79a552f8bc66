/*
 * Holds a calendar's date and time as one double and changes its two halves separately. SetDate
 * and SetTime both build the new value with CombineDayAndTime and hand it to SetDateTime, which
 * stores it and announces DateTime; SetDate runs CheckRange in between. A change of a calendar
 * colour is passed up to the calendar and announced there as CalColors.
 */
#include "classlib/calendars.h"

#include <cmath>

#include "classlib/platform.h"


namespace {
// The whole days of the date with the time of day of the other value; a negative
// day count takes the time of day away.
double CombineDayAndTime(double dayValue, double timeValue) {
    const double days = std::trunc(dayValue);
    const double timeOfDay = std::fabs(timeValue - std::trunc(timeValue));
    // The fraction counts forward from midnight even before day 0: -1.25 is day -1 at 6:00.
    // Joining day -1 with the time 0.5 therefore gives -1.5, where a plain sum would give -0.5.
    return days >= 0 ? days + timeOfDay : days - timeOfDay;
}

std::string DateText(double value) {
    char buffer[32];
    // Ten significant digits without trailing zeros: 45000.5 prints as 45000.5, and 3 as 3.
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}
}  // namespace

TAMARIN_CLASS_INFO(TMonthCalColors, TPersistent, "ComCtrls", TMONTHCALCOLORS_PROPERTIES)

void TMonthCalColors::Changed(const char*) {
    if (owner_) owner_->Changed(prop::CalColors);
}

TAMARIN_CLASS_INFO(TCommonCalendar, TWinControl, "ComCtrls", TAMARIN_NO_PROPERTIES)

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
    // Checked before anything is stored, so a refused date leaves the old value in place.
    CheckRange(combined);
    SetDateTime(combined);
}

TAMARIN_CLASS_INFO(TDateTimePicker, TCommonCalendar, "ComCtrls", TDATETIMEPICKER_PROPERTIES)

TDateTimePicker::TDateTimePicker(TComponent* owner) : TCommonCalendar(owner) { InitBounds(0, 0, 186, 21); }

void TDateTimePicker::SetTime(double value) {
    const double held = DateTime();
    if (std::fabs(held - std::trunc(held)) == std::fabs(value - std::trunc(value))) return;
    SetDateTime(CombineDayAndTime(held, value));
}

TAMARIN_CLASS_INFO(TMonthCalendar, TCommonCalendar, "ComCtrls", TMONTHCALENDAR_PROPERTIES)

TMonthCalendar::TMonthCalendar(TComponent* owner) : TCommonCalendar(owner) {
    InitBounds(0, 0, 191, 154);
    InitTabStop(false);
}

