// The date controls: date-time picker and month calendar over a shared base.
#pragma once

#include "classlib/controls.h"

class TCommonCalendar;

class TMonthCalColors : public TPersistent {
    TAMARIN_CLASS(TMonthCalColors)
public:
    // owner: the calendar that shows the colours, told of every change.
    explicit TMonthCalColors(TCommonCalendar* owner) : owner_(owner) {}
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor value);
    TColor TextColor() const { return textColor_; }
    void SetTextColor(TColor value);
    TColor TitleBackColor() const { return titleBackColor_; }
    void SetTitleBackColor(TColor value);
    TColor TitleTextColor() const { return titleTextColor_; }
    void SetTitleTextColor(TColor value);
    TColor MonthBackColor() const { return monthBackColor_; }
    void SetMonthBackColor(TColor value);
    TColor TrailingTextColor() const { return trailingTextColor_; }
    void SetTrailingTextColor(TColor value);

private:
    // The owner announces a change of a colour as its CalColors.
    void Changed(const char* propertyName);

    TCommonCalendar* owner_;
    TColor backColor_ = clWindow;
    TColor textColor_ = clWindowText;
    TColor titleBackColor_ = clActiveCaption;
    TColor titleTextColor_ = clWhite;
    TColor monthBackColor_ = clWhite;
    TColor trailingTextColor_ = clInactiveCaptionText;
};

// Date-time values are days since 1899-12-30, the fraction being the time of day.
// A date outside a non-zero MinDate/MaxDate raises EDateTimeError.
class EDateTimeError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EDateTimeError"; }
};

class TCommonCalendar : public TWinControl {
    TAMARIN_CLASS(TCommonCalendar)
public:
    // Registers the platform's date classes first; EComponentError when that fails.
    explicit TCommonCalendar(TComponent* owner);
    double DateTime() const { return dateTime_; }
    // Keeps the whole days of the value and the time of day already held.
    double Date() const { return dateTime_; }
    void SetDate(double value);
    double MinDate() const { return minDate_; }
    void SetMinDate(double value);
    double MaxDate() const { return maxDate_; }
    void SetMaxDate(double value);
    TMonthCalColors* CalColors() const { return calColors_.get(); }

protected:
    friend class TMonthCalColors;
    void SetDateTime(double value);
    void CheckRange(double value) const;

private:
    double dateTime_;
    double minDate_ = 0;
    double maxDate_ = 0;
    std::unique_ptr<TMonthCalColors> calColors_;
};

enum class TDTCalAlignment { dtaLeft, dtaRight };
extern const EnumInfo DTCalAlignmentType;
enum class TDTDateFormat { dfShort, dfLong };
extern const EnumInfo DTDateFormatType;
enum class TDTDateMode { dmComboBox, dmUpDown };
extern const EnumInfo DTDateModeType;
enum class TDateTimeKind { dtkDate, dtkTime };
extern const EnumInfo DateTimeKindType;

class TDateTimePicker : public TCommonCalendar {
    TAMARIN_CLASS(TDateTimePicker)
public:
    explicit TDateTimePicker(TComponent* owner);
    // Keeps the whole days held and takes the time of day of the value; nothing
    // happens when the time of day is already that.
    double Time() const { return DateTime(); }
    void SetTime(double value);
    TDTCalAlignment CalAlignment() const { return calAlignment_; }
    void SetCalAlignment(TDTCalAlignment value);
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat value);
    TDTDateMode DateMode() const { return dateMode_; }
    void SetDateMode(TDTDateMode value);
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind value);
    bool ParseInput() const { return parseInput_; }
    void SetParseInput(bool value);
    bool ShowCheckbox() const { return showCheckbox_; }
    void SetShowCheckbox(bool value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    const std::string& Format() const { return format_; }
    void SetFormat(const std::string& value);

private:
    TDTCalAlignment calAlignment_ = TDTCalAlignment::dtaLeft;
    TDTDateFormat dateFormat_ = TDTDateFormat::dfShort;
    TDTDateMode dateMode_ = TDTDateMode::dmComboBox;
    TDateTimeKind kind_ = TDateTimeKind::dtkDate;
    bool parseInput_ = false;
    bool showCheckbox_ = false;
    bool checked_ = true;
    std::string format_;
};

enum class TCalDayOfWeek {
    dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, dowSaturday, dowSunday, dowLocaleDefault
};
extern const EnumInfo CalDayOfWeekType;

class TMonthCalendar : public TCommonCalendar {
    TAMARIN_CLASS(TMonthCalendar)
public:
    explicit TMonthCalendar(TComponent* owner);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool ShowToday() const { return showToday_; }
    void SetShowToday(bool value);
    bool ShowTodayCircle() const { return showTodayCircle_; }
    void SetShowTodayCircle(bool value);
    bool WeekNumbers() const { return weekNumbers_; }
    void SetWeekNumbers(bool value);
    TCalDayOfWeek FirstDayOfWeek() const { return firstDayOfWeek_; }
    void SetFirstDayOfWeek(TCalDayOfWeek value);
    int MaxSelectRange() const { return maxSelectRange_; }
    void SetMaxSelectRange(int value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

private:
    bool multiSelect_ = false;
    bool showToday_ = true;
    bool showTodayCircle_ = true;
    bool weekNumbers_ = false;
    TCalDayOfWeek firstDayOfWeek_ = TCalDayOfWeek::dowLocaleDefault;
    int maxSelectRange_ = 31;
    bool autoSize_ = false;
};
