// The windows layer's peer of a windowed control: it creates the control's window
// from the control's data, keeps the window in step with later changes, and hands
// what the user does back to the data through the control's setters.
#pragma once

#include <windows.h>

#include <exception>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "classlib/controls.h"

class WindowPeer;

// A WM_PAINT's device context: begun when made, ended when gone (a paint that throws
// ends it too).
class Painting {
public:
    explicit Painting(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~Painting() { EndPaint(window_, &paint_); }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    HDC Dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// The peer of a control without a window of its own: drawn on its parent's surface.
class GraphicPeer : public ControlPeer {
public:
    explicit GraphicPeer(TControl& control) : control_(control) {}
    TControl& Control() const { return control_; }
    void PropertyChanged(const char* name) override;
    // The control's rectangle in its parent window's client coordinates.
    RECT ClientRect() const;
    virtual void Paint(HDC dc, const RECT& bounds) = 0;
    virtual void MouseDown(POINT) {}
    virtual void MouseMove(POINT, bool /*buttonHeld*/) {}
    virtual void MouseUp(POINT) {}
    void Invalidate() const;

private:
    TControl& control_;
};

class WindowPeer : public ControlPeer {
public:
    explicit WindowPeer(TWinControl& control) : control_(control) {}
    ~WindowPeer() override;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;

    TWinControl& Control() const { return control_; }
    HWND Handle() const { return handle_; }
    static WindowPeer* FromHandle(HWND window);
    static WindowPeer* Of(const TControl& control);

    // Creates this window, then the peers and windows of its children in z-order.
    void CreateWindowTree(HWND parentWindow);
    // Destroys the window (children first) and creates it again from the data.
    void RecreateWindow();
    void PropertyChanged(const char* name) override;

    // The window's place in its parent's client area: the stored bounds, less the
    // form's scroll position for the form's own children.
    virtual RECT WindowBounds() const;
    // Moves the window to WindowBounds (a no-op when it is there already); inside
    // MoveTogether, the move joins that batch.
    void ApplyBounds();
    // Told after ApplyBounds has placed the window (or found it in place).
    virtual void BoundsApplied() {}
    // Told by a child whose place, size or visibility changed.
    virtual void ContentChanged() {}
    // Whether a part of the window painted alone (as the parent's edge uncovers it)
    // looks as it does in a whole paint. Not all controls do: a combo box's button
    // and a tab control's frame are drawn by how much of them is shown.
    virtual bool PartsPaintAlike() const { return false; }

    // Notifications that the parent window reflects to the child that sent them.
    virtual bool OnCommand(WORD /*code*/) { return false; }
    virtual bool OnNotify(NMHDR* /*header*/, LRESULT& /*result*/) { return false; }
    virtual bool OnDrawItem(DRAWITEMSTRUCT* /*item*/) { return false; }
    virtual bool OnScroll(UINT /*message*/, WORD /*code*/) { return false; }
    // Colours for a child of this window (WM_CTLCOLOR*), from the child's data.
    virtual HBRUSH OnCtlColor(HDC dc);

    // Whether the control wants this key itself (arrows, Tab, Enter) rather than
    // letting the form move the focus or press a button.
    virtual bool WantsArrows() const;
    bool CanFocus() const;

    // The form window of this control, or null.
    WindowPeer* FormPeer() const;
    // How far the content of this window is scrolled (the form's scroll position).
    virtual POINT ScrollOffset() const { return POINT{0, 0}; }
    // Told by a control of this form window that it received the focus.
    virtual void ChildFocused(WindowPeer* /*child*/) {}

protected:
    struct CreateParams {
        std::wstring className;
        std::wstring text;
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
        DWORD exStyle = 0;
        HMENU menu = nullptr;
    };
    virtual void FillCreateParams(CreateParams& params);
    // The base's parameters for a common control: its classes registered first, its
    // window class, and no window text unless the control keeps its caption there.
    void FillCommonControlParams(CreateParams& params, DWORD classes, const wchar_t* className,
                                 bool keepText = false);
    // Sets what the window holds beyond its creation parameters (ranges, items...).
    virtual void AfterCreate() {}
    // Called for every property change the base does not handle itself.
    virtual void Update(const char* /*name*/) {}
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Paints the graphic children over the window's own drawing.
    void PaintGraphicChildren(HDC dc);
    GraphicPeer* GraphicChildAt(POINT client) const;
    // Registers (once) a window class of our own with the default window procedure.
    static std::wstring OwnWindowClass(const wchar_t* name, UINT classStyle = CS_HREDRAW | CS_VREDRAW,
                                       HBRUSH background = nullptr);

    // For its scope, marks what the user did in the window as being written back
    // into the control's data: the notifications that causes are not sent back to
    // the window. Ends with the scope, also when a setter throws.
    class UserChange {
    public:
        explicit UserChange(WindowPeer& peer) : peer_(peer), outer_(peer.applyingUserChange_) {
            peer_.applyingUserChange_ = true;
        }
        ~UserChange() { peer_.applyingUserChange_ = outer_; }
        UserChange(const UserChange&) = delete;
        UserChange& operator=(const UserChange&) = delete;

    private:
        WindowPeer& peer_;
        bool outer_;
    };
    bool ApplyingUserChange() const { return applyingUserChange_; }

private:
    friend void MoveTogether(const std::function<void()>& place);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DestroyWindowTree();
    void ApplyTabStop();

    TWinControl& control_;
    HWND handle_ = nullptr;
    WNDPROC original_ = nullptr;
    // The place last given to the window, or the one it took when something else
    // moved it. Some windows keep another than they were given (a combo box drops
    // its list's height), so this, not the window's rectangle, tells whether the
    // window must move.
    RECT lastPlace_{};
    bool placingWindow_ = false;  // our own move of the window is under way
    GraphicPeer* capturedGraphic_ = nullptr;
    bool applyingUserChange_ = false;
};

// Runs place, gathering the moves its ApplyBounds calls ask for, and makes them in
// one batch (DeferWindowPos) when it returns. A window already in place does not
// move; one whose size changes, or that its parent's edge cuts before or after, is
// drawn anew as a whole (edges and grips were drawn for the old size); one that only
// moves keeps its pixels, which the system copies, and its old place is repainted
// by the parent. Every peer asked is told BoundsApplied after the batch. Nested
// calls join the outermost batch.
void MoveTogether(const std::function<void()>& place);

// The window's rectangle as it stands: in its parent's client area, or on the
// screen for a window of its own.
RECT CurrentPlace(HWND window);

using PeerFactory = std::function<std::unique_ptr<ControlPeer>(TControl&)>;
// Peers by class name; a control gets the factory of its nearest registered class.
void RegisterPeerFactory(const char* className, PeerFactory factory);
std::unique_ptr<ControlPeer> MakePeer(TControl& control);

// Registers Peer as the peer of the control class of that name (and of the classes
// derived from it that register nothing of their own).
template <class Peer, class Control>
void RegisterPeer(const char* className) {
    RegisterPeerFactory(className, [](TControl& c) { return std::make_unique<Peer>(static_cast<Control&>(c)); });
}

// Whether a change notification names one of these properties.
template <class... Names>
bool Is(const char* name, const Names*... names) {
    return ((std::strcmp(name, names) == 0) || ...);
}

// Answers WM_GETOBJECT for accessibility clients (accessible.h); true when it did.
// Installed with the peers (peers.cpp); without it every window is left to the system.
using AccessibleObjectAnswer = bool (*)(WindowPeer& peer, WPARAM wParam, LPARAM lParam, LRESULT& result);
void SetAccessibleObjectAnswer(AccessibleObjectAnswer answer);

// Runs a window procedure body; an exception goes to the sink, which parks it for
// the message loop (nothing may cross the window system's frames).
LRESULT GuardedCall(const std::function<LRESULT()>& body);
using ExceptionSink = std::function<void(std::exception_ptr)>;
void SetExceptionSink(ExceptionSink sink);
