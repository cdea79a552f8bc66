// Property names, each written once: a class registers its published properties under
// them, and a setter announces a change under the same constant. Also the one way a
// setter stores a value.
#pragma once

#include <type_traits>
#include <utility>

namespace prop {
// Each name is an inline array, so the whole program shares one object and one address for it;
// RangeRule::Apply relies on this when it compares names as pointers. TAMARIN_SETTER pastes its
// Name argument into both Set##Name and prop::Name, so an identifier here must match the setter's
// name exactly. The list is in byte order, capitals before small letters, which is why
// GridLineWidth precedes GridLines.
inline constexpr char ActiveControl[] = "ActiveControl";
inline constexpr char ActivePage[] = "ActivePage";
inline constexpr char Align[] = "Align";
inline constexpr char AlignButton[] = "AlignButton";
inline constexpr char Alignment[] = "Alignment";
inline constexpr char AllocBy[] = "AllocBy";
inline constexpr char AllowAllUp[] = "AllowAllUp";
inline constexpr char AllowGrayed[] = "AllowGrayed";
inline constexpr char AlphaBlend[] = "AlphaBlend";
inline constexpr char AlphaBlendValue[] = "AlphaBlendValue";
inline constexpr char Anchors[] = "Anchors";
inline constexpr char ArrowKeys[] = "ArrowKeys";
inline constexpr char Associate[] = "Associate";
inline constexpr char AutoCheck[] = "AutoCheck";
inline constexpr char AutoComplete[] = "AutoComplete";
inline constexpr char AutoDropDown[] = "AutoDropDown";
inline constexpr char AutoExpand[] = "AutoExpand";
inline constexpr char AutoHint[] = "AutoHint";
// Used by both TMenu and TMenuItem, with different enums: an item can also hold maParent, a menu
// cannot. A change on the menu is copied to the root item and announced with the root as the
// changed item.
inline constexpr char AutoHotkeys[] = "AutoHotkeys";
// Shared by menus and items in the same way as AutoHotkeys, and likewise decided for each level,
// from the parent item of that level.
inline constexpr char AutoLineReduction[] = "AutoLineReduction";
// Belongs to the menu and not to an item, but MenuPeer::MenuChanged takes an item, so
// TMenu::Changed sends this name along with the root item.
inline constexpr char AutoMerge[] = "AutoMerge";
inline constexpr char AutoScroll[] = "AutoScroll";
inline constexpr char AutoSize[] = "AutoSize";
inline constexpr char BackColor[] = "BackColor";
inline constexpr char Bevel[] = "Bevel";
inline constexpr char BevelInner[] = "BevelInner";
inline constexpr char BevelOuter[] = "BevelOuter";
inline constexpr char BevelWidth[] = "BevelWidth";
inline constexpr char BorderIcons[] = "BorderIcons";
inline constexpr char BorderStyle[] = "BorderStyle";
inline constexpr char BorderWidth[] = "BorderWidth";
// The capital keeps this apart from the C++ keyword, as with Default; a lower-case identifier
// would not compile.
inline constexpr char Break[] = "Break";
inline constexpr char ButtonHeight[] = "ButtonHeight";
inline constexpr char ButtonWidth[] = "ButtonWidth";
inline constexpr char CalAlignment[] = "CalAlignment";
inline constexpr char CalColors[] = "CalColors";
inline constexpr char Cancel[] = "Cancel";
// On a menu item the exact text "-" makes a separator, and the automatic access keys depend on the
// captions of the whole level. A new caption can therefore change how the neighbouring items are
// shown, not just this one.
inline constexpr char Caption[] = "Caption";
inline constexpr char Cells[] = "Cells";
inline constexpr char Center[] = "Center";
inline constexpr char ChangeDelay[] = "ChangeDelay";
inline constexpr char CharCase[] = "CharCase";
inline constexpr char Charset[] = "Charset";
inline constexpr char Checkboxes[] = "Checkboxes";
inline constexpr char Checked[] = "Checked";
inline constexpr char ClientHeight[] = "ClientHeight";
inline constexpr char ClientWidth[] = "ClientWidth";
inline constexpr char ColCount[] = "ColCount";
inline constexpr char Color[] = "Color";
inline constexpr char ColumnClick[] = "ColumnClick";
inline constexpr char Columns[] = "Columns";
inline constexpr char Ctl3D[] = "Ctl3D";
inline constexpr char Cursor[] = "Cursor";
inline constexpr char Customizable[] = "Customizable";
inline constexpr char Date[] = "Date";
inline constexpr char DateFormat[] = "DateFormat";
inline constexpr char DateMode[] = "DateMode";
inline constexpr char DateTime[] = "DateTime";
inline constexpr char Default[] = "Default";
inline constexpr char DefaultColWidth[] = "DefaultColWidth";
inline constexpr char DefaultDrawing[] = "DefaultDrawing";
inline constexpr char DefaultMonitor[] = "DefaultMonitor";
inline constexpr char DefaultRowHeight[] = "DefaultRowHeight";
inline constexpr char DockSite[] = "DockSite";
inline constexpr char Down[] = "Down";
inline constexpr char DragMode[] = "DragMode";
inline constexpr char DropDownCount[] = "DropDownCount";
inline constexpr char EdgeBorders[] = "EdgeBorders";
inline constexpr char EdgeInner[] = "EdgeInner";
inline constexpr char EdgeOuter[] = "EdgeOuter";
// A disabled menu item ignores Click, and TMenu::IsShortCut stops at the first disabled item on
// its path, so disabling a submenu's parent item also blocks the shortcuts below it.
inline constexpr char Enabled[] = "Enabled";
inline constexpr char ExtendedSelect[] = "ExtendedSelect";
inline constexpr char FirstDayOfWeek[] = "FirstDayOfWeek";
inline constexpr char FixedColor[] = "FixedColor";
inline constexpr char FixedCols[] = "FixedCols";
inline constexpr char FixedRows[] = "FixedRows";
inline constexpr char Flat[] = "Flat";
inline constexpr char FlatScrollBars[] = "FlatScrollBars";
inline constexpr char FocusControl[] = "FocusControl";
inline constexpr char Font[] = "Font";
inline constexpr char FormStyle[] = "FormStyle";
inline constexpr char Format[] = "Format";
inline constexpr char Frequency[] = "Frequency";
inline constexpr char FullDrag[] = "FullDrag";
inline constexpr char FullRepaint[] = "FullRepaint";
inline constexpr char GridLineWidth[] = "GridLineWidth";
inline constexpr char GridLines[] = "GridLines";
inline constexpr char GroupIndex[] = "GroupIndex";
inline constexpr char Grouped[] = "Grouped";
inline constexpr char Height[] = "Height";
inline constexpr char HelpContext[] = "HelpContext";
inline constexpr char HelpFile[] = "HelpFile";
inline constexpr char HideScrollBars[] = "HideScrollBars";
inline constexpr char HideSelection[] = "HideSelection";
inline constexpr char Highlighted[] = "Highlighted";
inline constexpr char Hint[] = "Hint";
inline constexpr char HorzScrollBar[] = "HorzScrollBar";
inline constexpr char HotTrack[] = "HotTrack";
// TMenuItem lists this with -1 and not 0, so 0 is a value distinct from the default.
inline constexpr char ImageIndex[] = "ImageIndex";
inline constexpr char Increment[] = "Increment";
inline constexpr char IncrementalDisplay[] = "IncrementalDisplay";
inline constexpr char Indent[] = "Indent";
inline constexpr char Indeterminate[] = "Indeterminate";
inline constexpr char IntegralHeight[] = "IntegralHeight";
inline constexpr char ItemHeight[] = "ItemHeight";
inline constexpr char ItemIndex[] = "ItemIndex";
// TMenuItem announces this for the item whose list of children changed, not for the child. Moving
// a child between two live parents announces it twice, first for the old parent and then for the
// new one.
inline constexpr char Items[] = "Items";
inline constexpr char KeyPreview[] = "KeyPreview";
inline constexpr char Kind[] = "Kind";
inline constexpr char LargeChange[] = "LargeChange";
inline constexpr char Layout[] = "Layout";
inline constexpr char Left[] = "Left";
inline constexpr char LineSize[] = "LineSize";
inline constexpr char Lines[] = "Lines";
inline constexpr char List[] = "List";
inline constexpr char Margin[] = "Margin";
inline constexpr char Marked[] = "Marked";
// In a range that is not reversible, lowering Max from 100 to -5 while Min is 0 takes Min to -5 as
// well, so both names are reported, Min first.
inline constexpr char Max[] = "Max";
inline constexpr char MaxDate[] = "MaxDate";
inline constexpr char MaxLength[] = "MaxLength";
inline constexpr char MaxSelectRange[] = "MaxSelectRange";
inline constexpr char MaxWidth[] = "MaxWidth";
inline constexpr char Menu[] = "Menu";
// RangeRule passes this constant by pointer through SetBound to Apply. A separate literal "Min"
// could have another address, and the bound just set would then go unreported.
inline constexpr char Min[] = "Min";
inline constexpr char MinDate[] = "MinDate";
inline constexpr char MinWidth[] = "MinWidth";
inline constexpr char ModalResult[] = "ModalResult";
inline constexpr char MonthBackColor[] = "MonthBackColor";
inline constexpr char MultiLine[] = "MultiLine";
inline constexpr char MultiSelect[] = "MultiSelect";
inline constexpr char MultiSelectStyle[] = "MultiSelectStyle";
inline constexpr char Name[] = "Name";
inline constexpr char NumGlyphs[] = "NumGlyphs";
inline constexpr char OEMConvert[] = "OEMConvert";
inline constexpr char OldCreateOrder[] = "OldCreateOrder";
// Registered as an event and not as a stored value with a default. TMenuItem::Click tests the
// handler before the call, so an item without one does nothing.
inline constexpr char OnClick[] = "OnClick";
inline constexpr char OnCreate[] = "OnCreate";
inline constexpr char Options[] = "Options";
inline constexpr char Orientation[] = "Orientation";
inline constexpr char OwnerData[] = "OwnerData";
// TMenu lists this as plain; like the menu's other own properties, its change reaches the peer as
// a change of the root item.
inline constexpr char OwnerDraw[] = "OwnerDraw";
inline constexpr char PageIndex[] = "PageIndex";
inline constexpr char PageSize[] = "PageSize";
inline constexpr char Pages[] = "Pages";
inline constexpr char Panels[] = "Panels";
inline constexpr char Parent[] = "Parent";
inline constexpr char ParentBiDiMode[] = "ParentBiDiMode";
inline constexpr char ParentColor[] = "ParentColor";
inline constexpr char ParentCtl3D[] = "ParentCtl3D";
inline constexpr char ParentFont[] = "ParentFont";
inline constexpr char ParentShowHint[] = "ParentShowHint";
inline constexpr char ParseInput[] = "ParseInput";
inline constexpr char Pitch[] = "Pitch";
inline constexpr char PixelsPerInch[] = "PixelsPerInch";
inline constexpr char PlainText[] = "PlainText";
// Reported only when the stored position really differs, which a new bound can cause too: with
// 0..100 and position 80, setting Max to 50 reports Max and then Position.
inline constexpr char Position[] = "Position";
inline constexpr char Proportional[] = "Proportional";
inline constexpr char RadioItem[] = "RadioItem";
inline constexpr char RaggedRight[] = "RaggedRight";
inline constexpr char Range[] = "Range";
inline constexpr char ReadOnly[] = "ReadOnly";
inline constexpr char RightClickSelect[] = "RightClickSelect";
inline constexpr char RowCount[] = "RowCount";
inline constexpr char RowSelect[] = "RowSelect";
inline constexpr char Scaled[] = "Scaled";
inline constexpr char ScrollBars[] = "ScrollBars";
inline constexpr char ScrollOpposite[] = "ScrollOpposite";
inline constexpr char SelEnd[] = "SelEnd";
inline constexpr char SelStart[] = "SelStart";
// Listed as custom because TMenuItem::SetShortCut cuts the value to 16 bits before comparing and
// storing it. Two values that differ only above those bits count as equal and announce nothing.
inline constexpr char ShortCut[] = "ShortCut";
inline constexpr char ShowAccelChar[] = "ShowAccelChar";
inline constexpr char ShowButtons[] = "ShowButtons";
inline constexpr char ShowCaptions[] = "ShowCaptions";
inline constexpr char ShowCheckbox[] = "ShowCheckbox";
inline constexpr char ShowColumnHeaders[] = "ShowColumnHeaders";
inline constexpr char ShowHint[] = "ShowHint";
inline constexpr char ShowLines[] = "ShowLines";
inline constexpr char ShowRoot[] = "ShowRoot";
inline constexpr char ShowToday[] = "ShowToday";
inline constexpr char ShowTodayCircle[] = "ShowTodayCircle";
inline constexpr char SimplePanel[] = "SimplePanel";
inline constexpr char SimpleText[] = "SimpleText";
inline constexpr char Size[] = "Size";
inline constexpr char SizeGrip[] = "SizeGrip";
inline constexpr char SliderVisible[] = "SliderVisible";
inline constexpr char SmallChange[] = "SmallChange";
inline constexpr char Smooth[] = "Smooth";
inline constexpr char SortType[] = "SortType";
inline constexpr char Sorted[] = "Sorted";
inline constexpr char Spacing[] = "Spacing";
inline constexpr char State[] = "State";
inline constexpr char Step[] = "Step";
inline constexpr char Stretch[] = "Stretch";
inline constexpr char Style[] = "Style";
inline constexpr char TabHeight[] = "TabHeight";
inline constexpr char TabIndex[] = "TabIndex";
inline constexpr char TabOrder[] = "TabOrder";
inline constexpr char TabPosition[] = "TabPosition";
inline constexpr char TabStop[] = "TabStop";
inline constexpr char TabVisible[] = "TabVisible";
inline constexpr char TabWidth[] = "TabWidth";
inline constexpr char Tag[] = "Tag";
inline constexpr char Text[] = "Text";
inline constexpr char TextColor[] = "TextColor";
inline constexpr char Thousands[] = "Thousands";
inline constexpr char ThumbLength[] = "ThumbLength";
inline constexpr char TickMarks[] = "TickMarks";
inline constexpr char TickStyle[] = "TickStyle";
inline constexpr char Time[] = "Time";
inline constexpr char TitleBackColor[] = "TitleBackColor";
inline constexpr char TitleTextColor[] = "TitleTextColor";
inline constexpr char ToolTips[] = "ToolTips";
inline constexpr char Top[] = "Top";
inline constexpr char Tracking[] = "Tracking";
inline constexpr char TrailingTextColor[] = "TrailingTextColor";
inline constexpr char Transparent[] = "Transparent";
inline constexpr char TransparentColor[] = "TransparentColor";
inline constexpr char UseDockManager[] = "UseDockManager";
inline constexpr char UseSystemFont[] = "UseSystemFont";
inline constexpr char VertScrollBar[] = "VertScrollBar";
inline constexpr char ViewStyle[] = "ViewStyle";
// The shown level is built from the visible children, so hiding one menu item can also change the
// access keys and separators of its neighbours. FindByShortCut does not read this flag, so a
// hidden item can still be found by its shortcut.
inline constexpr char Visible[] = "Visible";
inline constexpr char WantReturns[] = "WantReturns";
inline constexpr char WantTabs[] = "WantTabs";
inline constexpr char WeekNumbers[] = "WeekNumbers";
inline constexpr char Width[] = "Width";
inline constexpr char WindowState[] = "WindowState";
inline constexpr char WordWrap[] = "WordWrap";
inline constexpr char Wrap[] = "Wrap";
inline constexpr char Wrapable[] = "Wrapable";
}  // namespace prop

// How a property's value is passed: scalars by value, the rest by const reference.
template <class T>
using PropArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// Stores a new value; returns false, changing nothing, when it equals the stored one.
template <class V, class U>
bool Assign(V& member, U&& value) {
    // The comparison comes before the forward, so an equal value is left unmoved. The false result
    // is what keeps setters quiet: setting Enabled to true when it is true never reaches Changed.
    if (member == value) return false;
    // A temporary is moved into the member and a named value is copied, so a setter that takes a
    // const reference leaves its caller's object intact.
    member = std::forward<U>(value);
    return true;
}

// The setter of a property that only stores its value: an equal value is ignored, a new
// one is announced under the property's name (the setter's own name without "Set").
#define TAMARIN_SETTER(Class, Name, Type, member)       \
    void Class::Set##Name(Type value) {                 \
        if (Assign(member, value)) Changed(prop::Name); \
    }
