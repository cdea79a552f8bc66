// Date-time values (days since 1899-12-30, the fraction being the time of day)
// taken apart into calendar fields and put together again, to the millisecond.
#pragma once

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// A negative value counts whole days back from 1899-12-30 and its fraction is still
// the time of day: -1.25 is 1899-12-29 06:00.
DateTimeParts DecodeDateTime(double value);
double EncodeDateTime(const DateTimeParts& parts);
