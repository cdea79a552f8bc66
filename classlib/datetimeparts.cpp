/*
 * Converts between a floating-point day count and calendar fields, working in whole days and whole
 * milliseconds so that the calendar arithmetic stays exact. Both directions meet in an integer day
 * number counted from 1970-01-01, which kEpochOffset shifts to the 1899-12-30 base. The year
 * arithmetic runs in 400-year eras of 146097 days, with years taken to begin in March.
 */
#include "classlib/datetimeparts.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;
// 1899-12-30 counted from 1970-01-01.
constexpr int64_t kEpochOffset = -25569;

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // January and February count towards the previous year, which puts the leap day last:
    // 2024-02-29 becomes day 365, counted from 0, of shifted year 2023.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, DateTimeParts& parts) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    parts.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    parts.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    parts.year = static_cast<int>(yearOfEra + era * 400 + (parts.month <= 2));
}

}  // namespace

DateTimeParts DecodeDateTime(double value) {
    int64_t days = static_cast<int64_t>(std::trunc(value));
    int64_t milliseconds = std::llround(std::fabs(value - std::trunc(value)) * kMillisecondsPerDay);
    if (milliseconds >= kMillisecondsPerDay) {  // rounded up to the next midnight
        milliseconds = 0;
        days += value < 0 ? -1 : 1;
    }
    DateTimeParts parts;
    CivilFromDays(days + kEpochOffset, parts);
    parts.hour = static_cast<int>(milliseconds / 3600000);
    parts.minute = static_cast<int>(milliseconds / 60000 % 60);
    parts.second = static_cast<int>(milliseconds / 1000 % 60);
    parts.millisecond = static_cast<int>(milliseconds % 1000);
    return parts;
}

double EncodeDateTime(const DateTimeParts& parts) {
    const double days = static_cast<double>(DaysFromCivil(parts.year, parts.month, parts.day) - kEpochOffset);
    const int64_t milliseconds =
        ((int64_t{parts.hour} * 60 + parts.minute) * 60 + parts.second) * 1000 + parts.millisecond;
    const double timeOfDay = static_cast<double>(milliseconds) / kMillisecondsPerDay;
    // Below day zero the time is subtracted, so that the fraction's size remains the time of day:
    // 1899-12-28 18:00 has days -2 and timeOfDay 0.75, giving -2.75.
    return days >= 0 ? days + timeOfDay : days - timeOfDay;
}
