// Peers of the rich edit, the slider, the progress bar and the up-down control;
// the date and list peers live in comctrls_dates_win.cpp and comctrls_lists_win.cpp.
#include "classlib/win/comctrls_win.h"

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/comctrls.h"
#include "classlib/win/fonts.h"
#include "classlib/win/peers.h"
#include "classlib/win/wincontrol.h"
#include "classlib/win/wintext.h"

void InitCommonControlClasses(DWORD classes) {
    static DWORD registered = 0;
    if ((registered & classes) == classes) return;
    INITCOMMONCONTROLSEX request{sizeof request, classes};
    if (InitCommonControlsEx(&request)) registered |= classes;
}

bool IsOneOf(const char* name, std::initializer_list<const char*> names) {
    for (const char* candidate : names) {
        if (!std::strcmp(name, candidate)) return true;
    }
    return false;
}

namespace {

// ---- rich edit

class RichEditPeer : public WindowPeer {
public:
    explicit RichEditPeer(TRichEdit& edit) : WindowPeer(edit), edit_(edit) {}

    void PropertyChanged(const char* name) override {
        WindowPeer::PropertyChanged(name);
        if (!std::strcmp(name, "Font") && Handle() && !applyingUserChange_) ApplyCharFormat();
    }

protected:
    void FillCreateParams(CreateParams& params) override {
        // Loaded with the first rich edit and kept; when it is missing the window
        // cannot be created and the layer reports that.
        static const HMODULE library = LoadLibraryW(L"RICHED32.DLL");
        (void)library;
        WindowPeer::FillCreateParams(params);
        params.className = L"RICHEDIT";
        params.text.clear();  // set after the character format, in AfterCreate
        params.style |= ES_MULTILINE | ES_AUTOVSCROLL;
        if (!edit_.WordWrap()) params.style |= ES_AUTOHSCROLL;
        const TScrollStyle bars = edit_.ScrollBars();
        if (bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth) params.style |= WS_HSCROLL;
        if (bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth) params.style |= WS_VSCROLL;
        if (!edit_.HideScrollBars()) params.style |= ES_DISABLENOSCROLL;
        if (!edit_.HideSelection()) params.style |= ES_NOHIDESEL;
        if (edit_.ReadOnly()) params.style |= ES_READONLY;
        if (edit_.WantReturns()) params.style |= ES_WANTRETURN;
        if (edit_.Alignment() == TAlignment::taRightJustify) params.style |= ES_RIGHT;
        if (edit_.Alignment() == TAlignment::taCenter) params.style |= ES_CENTER;
        params.exStyle |= ClientEdgeIf(edit_.BorderStyle() == TBorderStyle::bsSingle);
    }

    void AfterCreate() override {
        SendMessageW(Handle(), EM_SETEVENTMASK, 0, 0);
        // Wrapping at the window's width, or not at all.
        SendMessageW(Handle(), EM_SETTARGETDEVICE, 0, edit_.WordWrap() ? 0 : 1);
        ApplyCharFormat();
        ApplyText();
        if (edit_.MaxLength() > 0) SendMessageW(Handle(), EM_EXLIMITTEXT, 0, edit_.MaxLength());
        SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE);
    }

    void Update(const char* name) override {
        if (!std::strcmp(name, "Lines")) {
            ApplyText();
        } else if (!std::strcmp(name, "ReadOnly")) {
            SendMessageW(Handle(), EM_SETREADONLY, edit_.ReadOnly(), 0);
        } else if (!std::strcmp(name, "MaxLength")) {
            SendMessageW(Handle(), EM_EXLIMITTEXT, 0, edit_.MaxLength());
        } else if (IsOneOf(name, {"WordWrap", "ScrollBars", "HideSelection", "Alignment", "BorderStyle"})) {
            RecreateWindow();
        }
    }

    bool OnCommand(WORD code) override {
        if (code != EN_CHANGE) return false;
        const int length = GetWindowTextLengthW(Handle());
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(GetWindowTextW(Handle(), text.data(), length + 1));
        UserChangeScope userChange(applyingUserChange_);
        TStrings& lines = *edit_.Lines();
        lines.BeginUpdate();
        lines.Clear();
        for (const std::string& line : SplitLines(text)) lines.Add(line);
        lines.EndUpdate();
        return true;
    }

private:
    void ApplyText() {
        const LRESULT mask = SendMessageW(Handle(), EM_SETEVENTMASK, 0, 0);
        SetWindowTextW(Handle(), JoinLines(*edit_.Lines()).c_str());
        SendMessageW(Handle(), EM_SETEVENTMASK, 0, mask);
    }

    // The box's default character format, and that of its text, from the control's font.
    void ApplyCharFormat() {
        const TFont& font = *edit_.Font();
        CHARFORMATW format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                        CFM_STRIKEOUT;
        HDC screen = GetDC(nullptr);
        const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        format.yHeight = MulDiv(std::abs(font.Height()), 1440, pixelsPerInch);  // twips
        format.bCharSet = static_cast<BYTE>(font.Charset());
        format.bPitchAndFamily = DEFAULT_PITCH;
        AnsiToWin(font.Name()).copy(format.szFaceName, LF_FACESIZE - 1);
        const uint32_t style = font.Style();
        auto has = [style](TFontStyle member) { return (style & SetOf(member)) != 0; };
        if (has(TFontStyle::fsBold)) format.dwEffects |= CFE_BOLD;
        if (has(TFontStyle::fsItalic)) format.dwEffects |= CFE_ITALIC;
        if (has(TFontStyle::fsUnderline)) format.dwEffects |= CFE_UNDERLINE;
        if (has(TFontStyle::fsStrikeOut)) format.dwEffects |= CFE_STRIKEOUT;
        if (font.Color() == clWindowText) {
            format.dwEffects |= CFE_AUTOCOLOR;  // follows the system's window text colour
        } else {
            format.crTextColor = ColorToRGB(font.Color());
        }
        SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    }

    TRichEdit& edit_;
};

// ---- slider

class TrackBarPeer : public WindowPeer {
public:
    explicit TrackBarPeer(TTrackBar& bar) : WindowPeer(bar), bar_(bar) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        InitCommonControlClasses(ICC_BAR_CLASSES);
        WindowPeer::FillCreateParams(params);
        params.className = TRACKBAR_CLASSW;
        params.text.clear();
        // Always a fixed thumb length and a selection range, empty or not.
        params.style |= TBS_FIXEDLENGTH | TBS_ENABLESELRANGE;
        const bool vertical = bar_.Orientation() == TTrackBarOrientation::trVertical;
        params.style |= vertical ? TBS_VERT : TBS_HORZ;
        switch (bar_.TickMarks()) {
            case TTickMark::tmBottomRight:
                params.style |= vertical ? TBS_RIGHT : TBS_BOTTOM;
                break;
            case TTickMark::tmTopLeft:
                params.style |= vertical ? TBS_LEFT : TBS_TOP;
                break;
            case TTickMark::tmBoth:
                params.style |= TBS_BOTH;
                break;
        }
        if (bar_.TickStyle() == TTickStyle::tsNone) params.style |= TBS_NOTICKS;
        if (bar_.TickStyle() == TTickStyle::tsAuto) params.style |= TBS_AUTOTICKS;
        if (!bar_.SliderVisible()) params.style |= TBS_NOTHUMB;
    }

    void AfterCreate() override { ApplyValues(); }

    void Update(const char* name) override {
        if (IsOneOf(name, {"Orientation", "TickMarks", "TickStyle", "SliderVisible"})) {
            RecreateWindow();
        } else if (IsOneOf(name, {"Min", "Max", "Position", "Frequency", "LineSize", "PageSize", "SelStart",
                                  "SelEnd", "ThumbLength"})) {
            ApplyValues();
        }
    }

    // The user moved the slider (keys or mouse).
    bool OnScroll(UINT, WORD) override {
        UserChangeScope userChange(applyingUserChange_);
        bar_.SetPosition(static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0)));
        return true;
    }

private:
    void ApplyValues() {
        HWND bar = Handle();
        SendMessageW(bar, TBM_SETRANGEMIN, FALSE, bar_.Min());
        SendMessageW(bar, TBM_SETRANGEMAX, FALSE, bar_.Max());
        SendMessageW(bar, TBM_SETTICFREQ, bar_.Frequency(), 0);
        SendMessageW(bar, TBM_SETLINESIZE, 0, bar_.LineSize());
        SendMessageW(bar, TBM_SETPAGESIZE, 0, bar_.PageSize());
        SendMessageW(bar, TBM_SETTHUMBLENGTH, bar_.ThumbLength(), 0);
        SendMessageW(bar, TBM_SETSELSTART, FALSE, bar_.SelStart());
        SendMessageW(bar, TBM_SETSELEND, FALSE, bar_.SelEnd());
        SendMessageW(bar, TBM_SETPOS, TRUE, bar_.Position());
    }

    TTrackBar& bar_;
};

// ---- progress bar

class ProgressBarPeer : public WindowPeer {
public:
    explicit ProgressBarPeer(TProgressBar& bar) : WindowPeer(bar), bar_(bar) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        InitCommonControlClasses(ICC_PROGRESS_CLASS);
        WindowPeer::FillCreateParams(params);
        params.className = PROGRESS_CLASSW;
        params.text.clear();
        if (bar_.Smooth()) params.style |= PBS_SMOOTH;
        if (bar_.Orientation() == TProgressBarOrientation::pbVertical) params.style |= PBS_VERTICAL;
    }

    void AfterCreate() override { ApplyValues(); }

    void Update(const char* name) override {
        if (IsOneOf(name, {"Smooth", "Orientation"})) {
            RecreateWindow();
        } else if (IsOneOf(name, {"Min", "Max", "Position", "Step"})) {
            ApplyValues();
        }
    }

private:
    void ApplyValues() {
        SendMessageW(Handle(), PBM_SETRANGE32, bar_.Min(), bar_.Max());
        SendMessageW(Handle(), PBM_SETSTEP, bar_.Step(), 0);
        SendMessageW(Handle(), PBM_SETPOS, bar_.Position(), 0);
    }

    TProgressBar& bar_;
};

// ---- up-down

// Without an associated control: the buttons move a position that shows nowhere.
class UpDownPeer : public WindowPeer {
public:
    explicit UpDownPeer(TUpDown& upDown) : WindowPeer(upDown), upDown_(upDown) {}

protected:
    void FillCreateParams(CreateParams& params) override {
        InitCommonControlClasses(ICC_UPDOWN_CLASS);
        WindowPeer::FillCreateParams(params);
        params.className = UPDOWN_CLASSW;
        params.text.clear();
        if (upDown_.ArrowKeys()) params.style |= UDS_ARROWKEYS;
        if (upDown_.Orientation() == TUDOrientation::udHorizontal) params.style |= UDS_HORZ;
        if (upDown_.Wrap()) params.style |= UDS_WRAP;
        if (!upDown_.Thousands()) params.style |= UDS_NOTHOUSANDS;
    }

    void AfterCreate() override {
        ApplyValues();
        // The platform picks its own width at creation.
        ApplyBounds();
    }

    void Update(const char* name) override {
        if (IsOneOf(name, {"Orientation", "Wrap"})) {
            RecreateWindow();
        } else if (IsOneOf(name, {"Min", "Max", "Position"})) {
            ApplyValues();
        }
    }

    bool OnScroll(UINT, WORD) override {
        UserChangeScope userChange(applyingUserChange_);
        upDown_.SetPosition(static_cast<int>(SendMessageW(Handle(), UDM_GETPOS32, 0, 0)));
        return true;
    }

private:
    void ApplyValues() {
        SendMessageW(Handle(), UDM_SETRANGE32, upDown_.Min(), upDown_.Max());
        SendMessageW(Handle(), UDM_SETPOS32, 0, upDown_.Position());
        if (upDown_.Increment() != 1) {  // an increment of 1 keeps the platform's acceleration
            UDACCEL step{0, static_cast<UINT>(upDown_.Increment())};
            SendMessageW(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
        }
    }

    TUpDown& upDown_;
};

}  // namespace

void RegisterCommonPeers() {
    RegisterPeer<RichEditPeer, TRichEdit>("TRichEdit");
    RegisterPeer<TrackBarPeer, TTrackBar>("TTrackBar");
    RegisterPeer<ProgressBarPeer, TProgressBar>("TProgressBar");
    RegisterPeer<UpDownPeer, TUpDown>("TUpDown");
    RegisterDatePeers();
    RegisterListPeers();
}
