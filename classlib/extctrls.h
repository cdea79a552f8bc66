// Panels and images.
#pragma once

#include "classlib/controls.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
extern const EnumInfo BevelCutType;

class TCustomPanel : public TCustomControl {
    TAMARIN_CLASS(TCustomPanel)
public:
    explicit TCustomPanel(TComponent* owner);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool UseDockManager() const { return useDockManager_; }
    void SetUseDockManager(bool value);
    bool DockSite() const { return dockSite_; }
    void SetDockSite(bool value);

private:
    TAlignment alignment_ = TAlignment::taCenter;
    TBevelCut bevelInner_ = TBevelCut::bvNone;
    TBevelCut bevelOuter_ = TBevelCut::bvRaised;
    int bevelWidth_ = 1;
    TBorderStyle borderStyle_ = TBorderStyle::bsNone;
    int borderWidth_ = 0;
    bool fullRepaint_ = true;
    bool autoSize_ = false;
    bool useDockManager_ = true;
    bool dockSite_ = false;
};

class TPanel : public TCustomPanel {
    TAMARIN_CLASS(TPanel)
public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// A picture area; the picture is empty unless a program assigns one.
class TImage : public TGraphicControl {
    TAMARIN_CLASS(TImage)
public:
    explicit TImage(TComponent* owner);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool IncrementalDisplay() const { return incrementalDisplay_; }
    void SetIncrementalDisplay(bool value);

private:
    bool stretch_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
    bool autoSize_ = false;
    bool incrementalDisplay_ = false;
};
