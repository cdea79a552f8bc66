// Date-time values taken apart into calendar fields and put together again.
#include <gtest/gtest.h>

#include <cmath>

#include "classlib/datetimeparts.h"

namespace {

struct PartsCase {
    double value;
    DateTimeParts parts;
    double encoded;  // what the parts give back: the value, except where day 0 had a negative fraction
};

class DateTimeFields : public testing::TestWithParam<PartsCase> {};

TEST_P(DateTimeFields, DecodeToTheMillisecond) {
    const PartsCase& c = GetParam();
    const DateTimeParts p = DecodeDateTime(c.value);
    EXPECT_EQ(c.parts.year, p.year);
    EXPECT_EQ(c.parts.month, p.month);
    EXPECT_EQ(c.parts.day, p.day);
    EXPECT_EQ(c.parts.hour, p.hour);
    EXPECT_EQ(c.parts.minute, p.minute);
    EXPECT_EQ(c.parts.second, p.second);
    EXPECT_EQ(c.parts.millisecond, p.millisecond);
}

TEST_P(DateTimeFields, EncodeToTheMillisecond) {
    const PartsCase& c = GetParam();
    EXPECT_NEAR(c.encoded, EncodeDateTime(c.parts), 0.5 / 86400000);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DateTimeFields,
    testing::Values(PartsCase{0.0, {1899, 12, 30, 0, 0, 0, 0}, 0.0},
                    PartsCase{38840.9197591782, {2006, 5, 3, 22, 4, 27, 193}, 38840.9197591782},
                    PartsCase{38840.0107370949, {2006, 5, 3, 0, 15, 27, 685}, 38840.0107370949},
                    PartsCase{2.5, {1900, 1, 1, 12, 0, 0, 0}, 2.5},
                    PartsCase{61.0, {1900, 3, 1, 0, 0, 0, 0}, 61.0},   // 1900 has no 29 February
                    PartsCase{36585.0, {2000, 2, 29, 0, 0, 0, 0}, 36585.0},
                    PartsCase{-1.25, {1899, 12, 29, 6, 0, 0, 0}, -1.25},  // the fraction is still the time of day
                    PartsCase{-0.25, {1899, 12, 30, 6, 0, 0, 0}, 0.25},
                    PartsCase{-693593.0, {1, 1, 1, 0, 0, 0, 0}, -693593.0},
                    PartsCase{2958465.999988426, {9999, 12, 31, 23, 59, 59, 0}, 2958465.999988426},
                    // rounded up to the next midnight, forwards and backwards
                    PartsCase{1.9999999999, {1900, 1, 1, 0, 0, 0, 0}, 2.0},
                    PartsCase{-1.9999999999, {1899, 12, 28, 0, 0, 0, 0}, -2.0}));

}  // namespace
