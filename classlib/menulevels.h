// What one level of a menu shows: automatic access keys, the hiding of superfluous
// separators, and the text each item gives the platform menu.
#pragma once

#include <string>
#include <vector>

class TMenuItem;

struct ShownMenuItem {
    TMenuItem* item;
    std::string caption;  // the caption with the access key it is shown with
};

// Whether the level of parent's children gets the automatic mode: maParent follows
// the parent item, and the root item the menu.
bool AutoHotkeysOn(const TMenuItem& parent);
bool AutoLineReductionOn(const TMenuItem& parent);

// The access key of a caption: the character after a single '&' ("&&" is a literal
// ampersand), ASCII letters in upper case; empty when there is none. CP932 text.
std::string AccessKeyOf(const std::string& caption);
// The captions of one level with every missing or repeated access key replaced by
// an unused letter or digit; the first item with a key keeps it; "-" is left alone.
std::vector<std::string> WithAutoHotkeys(const std::vector<std::string>& captions);
// Which items of one level stay shown: separators at the start, at the end or after
// another separator go.
std::vector<bool> ReducedLines(const std::vector<bool>& separators);

// The visible children of parent in order, with the automatic rules applied where on.
std::vector<ShownMenuItem> ShownItems(const TMenuItem& parent);
// The caption, and for an item without children below the menu bar a tab and the
// shortcut text.
std::string MenuItemText(const TMenuItem& item, const std::string& caption, bool onMenuBar);
