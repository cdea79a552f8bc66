// Scrolling windowed controls and forms: creation settings, loading of the form
// descriptions of a form class, and scaling of the loaded layout.
#pragma once

#include "classlib/controls.h"

class TMainMenu;

enum class TScrollBarKind { sbHorizontal, sbVertical };
extern const EnumInfo ScrollBarKindType;

class TScrollingWinControl;

class TControlScrollBar : public TPersistent {
    TAMARIN_CLASS(TControlScrollBar)
public:
    // owner: the control whose content this bar scrolls, told of every change.
    explicit TControlScrollBar(TScrollBarKind kind, TScrollingWinControl* owner = nullptr)
        : kind_(kind), owner_(owner) {}
    TScrollBarKind Kind() const { return kind_; }
    int Increment() const { return increment_; }
    void SetIncrement(int value);
    int Margin() const { return margin_; }
    void SetMargin(int value);
    int Position() const { return position_; }
    void SetPosition(int value);
    int Range() const { return range_; }
    void SetRange(int value);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool value);
    bool Tracking() const { return tracking_; }
    void SetTracking(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);

private:
    // The owner announces a change of the bar as its HorzScrollBar or VertScrollBar.
    void Changed(const char* propertyName);

    TScrollBarKind kind_;
    TScrollingWinControl* owner_;
    int increment_ = 8;
    int margin_ = 0;
    int position_ = 0;
    int range_ = 0;
    bool smooth_ = false;
    bool tracking_ = false;
    bool visible_ = true;
};

class TScrollingWinControl : public TWinControl {
    TAMARIN_CLASS(TScrollingWinControl)
public:
    explicit TScrollingWinControl(TComponent* owner);
    TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
    TControlScrollBar* VertScrollBar() const { return vert_.get(); }
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool value);

private:
    friend class TControlScrollBar;
    void ScrollBarChanged(TScrollBarKind kind);

    std::unique_ptr<TControlScrollBar> horz_;
    std::unique_ptr<TControlScrollBar> vert_;
    bool autoScroll_ = true;
};

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
extern const EnumInfo FormBorderStyleType;
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
extern const EnumInfo BorderIconType;
enum class TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
extern const EnumInfo PositionType;
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
extern const EnumInfo WindowStateType;
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
extern const EnumInfo FormStyleType;
enum class TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
extern const EnumInfo DefaultMonitorType;

class TCustomForm : public TScrollingWinControl {
    TAMARIN_CLASS(TCustomForm)
public:
    // A bare form with the library's creation settings; nothing is read.
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    uint32_t BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(uint32_t value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TDefaultMonitor DefaultMonitor() const { return defaultMonitor_; }
    void SetDefaultMonitor(TDefaultMonitor value);
    bool Scaled() const { return scaled_; }
    void SetScaled(bool value);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool OldCreateOrder() const { return oldCreateOrder_; }
    void SetOldCreateOrder(bool value);
    bool AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(bool value);
    int AlphaBlendValue() const { return alphaBlendValue_; }
    void SetAlphaBlendValue(int value);
    bool TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(bool value);
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& value);
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value);
    int TextHeight() const { return textHeight_; }
    // Client size stored in a description, applied by the windows layer; 0 when none.
    int ClientWidth() const { return clientWidth_; }
    void SetClientWidth(int value);
    int ClientHeight() const { return clientHeight_; }
    void SetClientHeight(int value);
    const TNotifyEvent& OnCreate() const { return onCreate_; }
    void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
    // The creation notification, once construction has finished (OldCreateOrder False).
    void AfterConstruction();

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    bool ReadStreamProperty(const std::string& name, FormReader& reader) override;

    // Called by the loader around the form's own record.
    void BeginReadState();
    void EndReadState();

protected:
    void FontChanged() override;

private:
    void ScaleLayout(int m, int d);

    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    uint32_t borderIcons_ = SetOf(TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize);
    TPosition position_ = TPosition::poDesigned;
    TWindowState windowState_ = TWindowState::wsNormal;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TDefaultMonitor defaultMonitor_ = TDefaultMonitor::dmActiveForm;
    bool scaled_ = true;
    bool keyPreview_ = false;
    bool autoSize_ = false;
    bool oldCreateOrder_ = false;
    bool alphaBlend_ = false;
    int alphaBlendValue_ = 255;
    bool transparentColor_ = false;
    std::string helpFile_;
    TMainMenu* menu_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    int pixelsPerInch_;
    int textHeight_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool fontReadFromStream_ = false;
    TNotifyEvent onCreate_;
};

class TForm : public TCustomForm {
    TAMARIN_CLASS(TForm)
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};
