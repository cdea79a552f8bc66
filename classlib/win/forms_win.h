// The form's own window: frame, menu bar, scrolling of its content, the aligned
// bars, closing, and the focus among its controls.
#pragma once

#include <windows.h>

#include <functional>

#include "classlib/scrolling.h"
#include "classlib/win/controls_win.h"

class TCustomForm;

// What a form's window needs from the application that runs it.
struct FormWindowHost {
    HICON icon = nullptr;  // shown in every form's caption; the system's default when null
    // The user closed the form's window: true when that ends the application (the
    // main form), false when the window is only to be hidden.
    std::function<bool(TCustomForm&)> closed;
};
// Set once by the application, before it creates a form.
void SetFormWindowHost(FormWindowHost host);

// Creates the form's window and the windows of all its controls (hidden until shown).
void CreateFormWindow(TCustomForm& form);
// Shows the main form by its window state (minimised, maximised or as stored).
void ShowMainForm(TCustomForm& form);

class FormWindowPeer : public WindowPeer {
public:
    explicit FormWindowPeer(TCustomForm& form);

    RECT WindowBounds() const override;
    // The scroll position: the form's scroll bars' Position, the one place it is kept.
    POINT ScrollOffset() const override;
    void ChildFocused(WindowPeer* child) override;
    void ContentChanged() override { Relayout(); }
    // After a change of the client size or the content: decides the scroll bars,
    // clamps the position to the new range and places the content where it belongs.
    void Relayout();

protected:
    void FillCreateParams(CreateParams& params) override;
    void AfterCreate() override;
    // Requests from the data: the scroll position, AutoScroll, the active control.
    void Update(const char* name) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The content extent that decides the scroll ranges.
    SIZE ContentExtent() const;
    void ScrollTo(int x, int y);
    void OnScrollBar(int bar, WORD code);
    void OnMouseWheel(int bar, short delta);
    // Stores the position, shows it on the bars and moves the content to it.
    void ApplyScroll(POINT position);
    void ShowScrollBars();
    void PlaceContent();
    void FocusActiveControl();

    TCustomForm& form_;
    ScrollAxes axes_;  // derived from the client size and the extent, never the position
    int horizontalWheel_ = 0;  // wheel turns short of a notch
    int verticalWheel_ = 0;
    // Where the controls' windows stand now: the position last applied. The data's
    // position differs from it only while a new one waits to be applied.
    POINT placed_{0, 0};
    SIZE client_{0, 0};  // the client area at the last layout
    bool inLayout_ = false;
};
