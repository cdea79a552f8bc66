// The form's own window: frame, menu bar, scrolling of its content, the aligned
// bars, closing, and the focus among its controls.
#pragma once

#include <windows.h>

#include "classlib/win/wincontrol.h"

class TCustomForm;

// Creates the form's window and the windows of all its controls (hidden until shown).
void CreateFormWindow(TCustomForm& form);
// Shows the main form by its window state (minimised, maximised or as stored).
void ShowMainForm(TCustomForm& form);

class FormWindowPeer : public WindowPeer {
public:
    explicit FormWindowPeer(TCustomForm& form);
    TCustomForm& Form() const { return form_; }

    RECT WindowBounds() const override;
    POINT ScrollOffset() const override { return scroll_; }
    void ChildFocused(WindowPeer* child) override;
    // The control that has (or last had) the focus inside this form.
    WindowPeer* ActivePeer() const;
    // Lays out the aligned bars and the scroll bars for the current client area.
    void Relayout();
    // The content extent that decides the scroll ranges.
    SIZE ContentExtent() const;

protected:
    void FillCreateParams(CreateParams& params) override;
    void AfterCreate() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ScrollTo(int x, int y);
    void OnScrollBar(int bar, WORD code);
    void FocusFirstOrLast();

    TCustomForm& form_;
    POINT scroll_{0, 0};
    SIZE extent_{0, 0};
    SIZE page_{0, 0};
    TWinControl* lastFocused_ = nullptr;
    bool inLayout_ = false;
};
