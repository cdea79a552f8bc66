// Peers of the date-time picker and the month calendar. The platform windows get
// the value, the limits and the calendar colours each time they are created; what
// the user picks goes back through the Date and Time setters.
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "classlib/calendars.h"
#include "classlib/datetimeparts.h"
#include "classlib/win/controls_win.h"
#include "classlib/win/graphics_win.h"
#include "classlib/win/peer_helpers.h"
#include "classlib/win/peers.h"
#include "classlib/win/wintext.h"

namespace {

// The weekday field stays 0, as the value is fully given by year, month and day.
SYSTEMTIME ToSystemTime(double value) {
    const DateTimeParts parts = DecodeDateTime(value);
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(parts.year);
    time.wMonth = static_cast<WORD>(parts.month);
    time.wDay = static_cast<WORD>(parts.day);
    time.wHour = static_cast<WORD>(parts.hour);
    time.wMinute = static_cast<WORD>(parts.minute);
    time.wSecond = static_cast<WORD>(parts.second);
    time.wMilliseconds = static_cast<WORD>(parts.millisecond);
    return time;
}

// The way back from ToSystemTime, field by field. The weekday is ignored, so it need not agree
// with the date.
double FromSystemTime(const SYSTEMTIME& time) {
    DateTimeParts parts;
    parts.year = time.wYear;
    parts.month = time.wMonth;
    parts.day = time.wDay;
    parts.hour = time.wHour;
    parts.minute = time.wMinute;
    parts.second = time.wSecond;
    parts.millisecond = time.wMilliseconds;
    return EncodeDateTime(parts);
}

// The non-zero limits as a GDTR_ mask and range.
WPARAM ToRange(const TCommonCalendar& calendar, SYSTEMTIME (&range)[2]) {
    // A limit of 0 means that there is none: its bit stays clear and its entry in the range is
    // left as the caller had it. With a minimum alone the result is GDTR_MIN and range[1] is
    // untouched, so callers pass a zeroed array.
    WPARAM limits = 0;
    if (calendar.MinDate() != 0) {
        range[0] = ToSystemTime(calendar.MinDate());
        limits |= GDTR_MIN;
    }
    if (calendar.MaxDate() != 0) {
        range[1] = ToSystemTime(calendar.MaxDate());
        limits |= GDTR_MAX;
    }
    return limits;
}

// Sends each calendar colour with the message that sets one (DTM_SETMCCOLOR, MCM_SETCOLOR).
void ApplyCalColors(HWND window, UINT message, const TMonthCalColors& colors) {
    // The MCSC_ part numbers are shared by both messages, which lets one table serve the picker's
    // drop-down calendar and the month calendar. Colours go through ColorToRGB because the window
    // expects plain RGB values.
    const struct {
        int part;
        TColor color;
    } parts[] = {
        {MCSC_BACKGROUND, colors.BackColor()},        {MCSC_TEXT, colors.TextColor()},
        {MCSC_TITLEBK, colors.TitleBackColor()},      {MCSC_TITLETEXT, colors.TitleTextColor()},
        {MCSC_MONTHBK, colors.MonthBackColor()},      {MCSC_TRAILINGTEXT, colors.TrailingTextColor()},
    };
    for (const auto& p : parts) SendMessageW(window, message, p.part, ColorToRGB(p.color));
}

// Keeps a date-time picker window in step with its control. Values flow to the window through the
// Apply methods and come back through OnNotify; writingToWindow_ separates the two, so a value
// being written is not taken for the user's choice.
class DateTimePickerPeer : public WindowPeer {
public:
    explicit DateTimePickerPeer(TDateTimePicker& picker) : WindowPeer(picker), picker_(picker) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_DATE_CLASSES, DATETIMEPICK_CLASSW);
        // DTS_TIMEFORMAT already contains the bit of DTS_UPDOWN, so a time picker has up-down
        // buttons whatever DateMode says. DateFormat matters for dates alone.
        if (picker_.Kind() == TDateTimeKind::dtkTime) {
            params.style |= DTS_TIMEFORMAT;
        } else {
            params.style |= picker_.DateFormat() == TDTDateFormat::dfLong ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT;
        }
        if (picker_.DateMode() == TDTDateMode::dmUpDown) params.style |= DTS_UPDOWN;
        if (picker_.ShowCheckbox()) params.style |= DTS_SHOWNONE;
        if (picker_.CalAlignment() == TDTCalAlignment::dtaRight) params.style |= DTS_RIGHTALIGN;
        if (picker_.ParseInput()) params.style |= DTS_APPCANPARSE;
        params.exStyle |= WS_EX_CLIENTEDGE;
    }

    // The limits go in before the value, so the value is judged against the control's own range.
    // An empty format needs no message here, since a new window starts with the format its style
    // gives.
    void AfterCreate() override {
        ApplyCalColors(Handle(), DTM_SETMCCOLOR, *picker_.CalColors());
        if (!picker_.Format().empty()) ApplyFormat();
        ApplyRange();
        ApplyValue();
    }

    // Value, limits, format and colours can change on a live window. The last group is read in
    // FillCreateParams as window styles, so a change there means a new window, which AfterCreate
    // then fills again.
    void Update(const char* name) override {
        if (Is(name, prop::DateTime, prop::Checked)) {
            ApplyValue();
        } else if (Is(name, prop::MinDate, prop::MaxDate)) {
            ApplyRange();
        } else if (Is(name, prop::Format)) {
            ApplyFormat();
        } else if (Is(name, prop::CalColors)) {
            ApplyCalColors(Handle(), DTM_SETMCCOLOR, *picker_.CalColors());
        } else if (Is(name, prop::Kind, prop::DateFormat, prop::DateMode, prop::ShowCheckbox, prop::CalAlignment,
                      prop::ParseInput)) {
            RecreateWindow();
        }
    }

    // Stores what the user picked. GDT_NONE arrives when the check box is cleared: Checked becomes
    // false and the date and time are left as they were. The kind decides which setter gets the
    // value, so a time picker does not go through SetDate.
    bool OnNotify(NMHDR* header, LRESULT& result) override {
        if (header->code != static_cast<UINT>(DTN_DATETIMECHANGE) || writingToWindow_) return false;
        const auto* change = reinterpret_cast<NMDATETIMECHANGE*>(header);
        // Stands until the method returns, so it covers the setters below and the property changes
        // they report.
        UserChange userChange(*this);
        if (picker_.ShowCheckbox()) picker_.SetChecked(change->dwFlags == GDT_VALID);
        if (change->dwFlags == GDT_VALID) {
            const double picked = FromSystemTime(change->st);
            if (picker_.Kind() == TDateTimeKind::dtkTime) {
                picker_.SetTime(picked);
            } else {
                picker_.SetDate(picked);
            }
        }
        result = 0;
        return true;
    }

private:
    // An unchecked picker is sent GDT_NONE, which clears its box. Without a check box the value is
    // sent as valid whatever Checked holds, because GDT_NONE is meant for DTS_SHOWNONE windows.
    void ApplyValue() {
        writingToWindow_ = true;
        SYSTEMTIME time = ToSystemTime(picker_.DateTime());
        const bool none = picker_.ShowCheckbox() && !picker_.Checked();
        SendMessageW(Handle(), DTM_SETSYSTEMTIME, none ? GDT_NONE : GDT_VALID, reinterpret_cast<LPARAM>(&time));
        writingToWindow_ = false;
    }

    void ApplyRange() {
        SYSTEMTIME range[2]{};
        const WPARAM limits = ToRange(picker_, range);
        SendMessageW(Handle(), DTM_SETRANGE, limits, reinterpret_cast<LPARAM>(range));
    }

    // An empty format is sent as a null pointer, which returns the window to the default format of
    // its style; an empty string would not ask for that.
    void ApplyFormat() {
        const std::wstring format = AnsiToWin(picker_.Format());
        SendMessageW(Handle(), DTM_SETFORMATW, 0,
                     reinterpret_cast<LPARAM>(format.empty() ? nullptr : format.c_str()));
    }

    TDateTimePicker& picker_;
    bool writingToWindow_ = false;
};

// Does for the month calendar what the picker's peer does, with the same guard around writes. It
// differs in the selection, which is a range when MultiSelect is on and a single day otherwise.
class MonthCalendarPeer : public WindowPeer {
public:
    explicit MonthCalendarPeer(TMonthCalendar& calendar) : WindowPeer(calendar), calendar_(calendar) {}
    bool PartsPaintAlike() const override { return true; }

protected:
    void FillCreateParams(CreateParams& params) override {
        FillCommonControlParams(params, ICC_DATE_CLASSES, MONTHCAL_CLASSW);
        if (calendar_.MultiSelect()) params.style |= MCS_MULTISELECT;
        if (calendar_.WeekNumbers()) params.style |= MCS_WEEKNUMBERS;
        // These two styles switch something off, so they are set when the property is false.
        if (!calendar_.ShowToday()) params.style |= MCS_NOTODAY;
        if (!calendar_.ShowTodayCircle()) params.style |= MCS_NOTODAYCIRCLE;
    }

    void AfterCreate() override {
        ApplyCalColors(Handle(), MCM_SETCOLOR, *calendar_.CalColors());
        // For the locale's own first day nothing is sent and the window keeps its default. This is
        // also why Update recreates the window for FirstDayOfWeek: a new window is how the
        // locale's day comes back.
        if (calendar_.FirstDayOfWeek() != TCalDayOfWeek::dowLocaleDefault) {
            // Monday is 0 for both.
            SendMessageW(Handle(), MCM_SETFIRSTDAYOFWEEK, 0, static_cast<LPARAM>(calendar_.FirstDayOfWeek()));
        }
        // Applies to MCS_MULTISELECT windows alone, and comes before ApplyValue so that the
        // selection is set under the control's own limit.
        if (calendar_.MultiSelect()) SendMessageW(Handle(), MCM_SETMAXSELCOUNT, calendar_.MaxSelectRange(), 0);
        ApplyRange();
        ApplyValue();
        ApplyBounds();  // the platform may have sized the calendar to its content
    }

    void Update(const char* name) override {
        if (Is(name, prop::DateTime)) {
            ApplyValue();
        } else if (Is(name, prop::MinDate, prop::MaxDate)) {
            ApplyRange();
        } else if (Is(name, prop::MaxSelectRange)) {
            SendMessageW(Handle(), MCM_SETMAXSELCOUNT, calendar_.MaxSelectRange(), 0);
        } else if (Is(name, prop::CalColors)) {
            ApplyCalColors(Handle(), MCM_SETCOLOR, *calendar_.CalColors());
        } else if (Is(name, prop::MultiSelect, prop::WeekNumbers, prop::ShowToday, prop::ShowTodayCircle,
                      prop::FirstDayOfWeek)) {
            RecreateWindow();
        }
    }

    // Both messages carry an NMSELCHANGE, so one path handles a moved selection and a completed
    // one. Of a selection of several days, the first is the one stored.
    bool OnNotify(NMHDR* header, LRESULT& result) override {
        const UINT code = header->code;
        if ((code != static_cast<UINT>(MCN_SELCHANGE) && code != static_cast<UINT>(MCN_SELECT)) ||
            writingToWindow_) {
            return false;
        }
        const auto* change = reinterpret_cast<NMSELCHANGE*>(header);
        UserChange userChange(*this);
        // The day picked, at the time of day the control already holds.
        calendar_.SetDate(FromSystemTime(change->stSelStart));
        result = 0;
        return true;
    }

private:
    void ApplyValue() {
        writingToWindow_ = true;
        SYSTEMTIME time = ToSystemTime(calendar_.DateTime());
        // A multi-select window does not take MCM_SETCURSEL. It gets a range that starts and ends
        // on the same day, thus one selected day.
        if (calendar_.MultiSelect()) {
            SYSTEMTIME range[2] = {time, time};
            SendMessageW(Handle(), MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range));
        } else {
            SendMessageW(Handle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
        }
        writingToWindow_ = false;
    }

    void ApplyRange() {
        SYSTEMTIME range[2]{};
        const WPARAM limits = ToRange(calendar_, range);
        SendMessageW(Handle(), MCM_SETRANGE, limits, reinterpret_cast<LPARAM>(range));
    }

    TMonthCalendar& calendar_;
    bool writingToWindow_ = false;
};

}  // namespace

// The peer classes are local to the anonymous namespace above, so the rest of the library reaches
// them through these registrations alone. A new calendar control needs its line here.
void RegisterCalendarsPeers() {
    RegisterPeer<DateTimePickerPeer, TDateTimePicker>("TDateTimePicker");
    RegisterPeer<MonthCalendarPeer, TMonthCalendar>("TMonthCalendar");
}
