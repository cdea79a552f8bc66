/*
 * Works out what one level of a menu displays, without changing the menu items themselves.
 * ShownItems drives the work: it gathers the visible children, drops superfluous separators, then
 * assigns access keys to copies of the captions. Whether the last two steps run is decided by
 * walking up the item tree to the first definite flag. The key assignment shares one set of used
 * keys across the whole level, and captions are stepped through by CP932 character, so a trail
 * byte is not mistaken for a letter.
 */
#include "classlib/menulevels.h"

#include <cctype>
#include <set>

#include "classlib/codepage.h"
#include "classlib/menus.h"
#include "text/ascii.h"

namespace {

// Where char is signed, the test c >= 0 turns away bytes from 0x80 up, whatever the locale says of
// them. The cast keeps the argument in the range isalnum accepts.
bool IsAsciiAlnum(char c) { return c >= 0 && std::isalnum(static_cast<unsigned char>(c)); }

// A two-byte key is left as it is, because the trail byte of a CP932 character can have the value
// of a lower-case letter and changing it would make another character.
std::string UpperKey(std::string key) {
    if (key.size() == 1) key[0] = UpperAscii(key[0]);
    return key;
}

// Byte position of the '&' that marks the access key, or npos.
size_t MarkerOf(const std::string& caption) {
    for (size_t i = 0; i < caption.size(); i += ShiftJisCharLength(caption, i)) {
        if (caption[i] != '&') continue;
        // An '&' at the very end has no character to mark. This check also lets KeyAt read at
        // marker + 1 without a test of its own.
        if (i + 1 >= caption.size()) return std::string::npos;
        if (caption[i + 1] == '&') {
            // Steps onto the second '&', and the loop then steps past it. In "A&&B&C" the pair at
            // 1 is skipped and 4 is returned.
            ++i;  // a literal ampersand
            continue;
        }
        return i;
    }
    return std::string::npos;
}

std::string KeyAt(const std::string& caption, size_t marker) {
    if (marker == std::string::npos) return {};
    return UpperKey(caption.substr(marker + 1, ShiftJisCharLength(caption, marker + 1)));
}

// Gives the caption an unused key: inside a "(&K)" marker the key is replaced; else
// '&' goes before the first unused letter or digit of the caption; else "(&K)" is
// added, before a closing "...".
std::string Rekeyed(const std::string& caption, std::set<std::string>& used) {
    const size_t marker = MarkerOf(caption);
    // True for a one-byte key between brackets, as in "File(&F)": marker 5, '(' at 4, ')' at 7. A
    // two-byte key does not count, since the replacement below writes a single byte.
    const bool parenthesised = marker != std::string::npos && marker >= 1 && caption[marker - 1] == '(' &&
                               marker + 2 < caption.size() && caption[marker + 2] == ')' &&
                               ShiftJisCharLength(caption, marker + 1) == 1;
    std::string text = caption;
    // The old marker goes first, so that the caption ends up with a single one wherever the new
    // key is found.
    if (marker != std::string::npos && !parenthesised) text.erase(marker, 1);

    for (size_t i = 0; i < text.size(); i += ShiftJisCharLength(text, i)) {
        if (text[i] == '&') {
            ++i;  // '&&', or the kept marker with its key
            continue;
        }
        if (parenthesised && i == marker + 1) continue;
        if (ShiftJisCharLength(text, i) != 1 || !IsAsciiAlnum(text[i])) continue;
        const std::string key = UpperKey(std::string(1, text[i]));
        if (used.count(key)) continue;
        used.insert(key);
        if (parenthesised) {
            text[marker + 1] = key[0];
            return text;
        }
        return text.insert(i, 1, '&');
    }
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // No letter or digit of the caption was free, so the first free one from the list is used.
    // With S, A, V and E taken, "Save..." becomes "Save(&B)...".
    for (const char* c = alphabet; *c; ++c) {
        const std::string key(1, *c);
        if (used.count(key)) continue;
        used.insert(key);
        if (parenthesised) {
            text[marker + 1] = *c;
            return text;
        }
        const std::string tail = "...";
        const bool dotted = text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        return text.insert(dotted ? text.size() - tail.size() : text.size(), "(&" + key + ")");
    }
    return text;  // every key is taken: the item goes without one
}

// The nearest item with a flag other than maParent decides, starting at parent itself. The menu is
// asked just when the root too says maParent; a tree that belongs to no menu then counts as off.
// The member pointers let one walk serve both flags.
bool FlagOn(const TMenuItem& parent, TMenuItemAutoFlag (TMenuItem::*flag)() const,
            TMenuAutoFlag (TMenu::*menuFlag)() const) {
    for (const TMenuItem* item = &parent; item; item = item->Parent()) {
        const TMenuItemAutoFlag value = (item->*flag)();
        if (value != TMenuItemAutoFlag::maParent) return value == TMenuItemAutoFlag::maAutomatic;
        if (!item->Parent()) {
            const TMenu* menu = item->Menu();
            return menu && (menu->*menuFlag)() == TMenuAutoFlag::maAutomatic;
        }
    }
    return false;
}

}  // namespace

bool AutoHotkeysOn(const TMenuItem& parent) {
    return FlagOn(parent, &TMenuItem::AutoHotkeys, &TMenu::AutoHotkeys);
}

bool AutoLineReductionOn(const TMenuItem& parent) {
    return FlagOn(parent, &TMenuItem::AutoLineReduction, &TMenu::AutoLineReduction);
}

std::string AccessKeyOf(const std::string& caption) { return KeyAt(caption, MarkerOf(caption)); }

std::vector<std::string> WithAutoHotkeys(const std::vector<std::string>& captions) {
    // The keys that stay come first, so that a new key never takes a later item's own.
    std::set<std::string> used;
    std::vector<bool> keeps(captions.size(), true);
    for (size_t i = 0; i < captions.size(); ++i) {
        if (captions[i] == "-") continue;
        const std::string key = AccessKeyOf(captions[i]);
        // insert reports false for a key already present, so a repeated key is marked for
        // replacement just like a missing one.
        keeps[i] = !key.empty() && used.insert(key).second;
    }
    std::vector<std::string> result = captions;
    for (size_t i = 0; i < captions.size(); ++i) {
        // Rekeyed adds the key it picks to used, so later items avoid it. For "&Save", "&Send",
        // "Quit" the results are "&Save", "S&end", "&Quit".
        if (!keeps[i]) result[i] = Rekeyed(captions[i], used);
    }
    return result;
}

std::vector<bool> ReducedLines(const std::vector<bool>& separators) {
    std::vector<bool> shown(separators.size(), false);
    // Index of the last item shown so far, -1 before the first. A separator is shown when that
    // item is not a separator, which covers both the start and runs of separators.
    int last = -1;
    for (size_t i = 0; i < separators.size(); ++i) {
        if (!separators[i] || (last >= 0 && !separators[last])) {
            shown[i] = true;
            last = static_cast<int>(i);
        }
    }
    // Two separators are not shown in a row, so clearing one is enough at the end. Separator,
    // item, separator, separator, item, separator leaves the items at 1, 2 and 4.
    if (last >= 0 && separators[last]) shown[last] = false;
    return shown;
}

std::vector<ShownMenuItem> ShownItems(const TMenuItem& parent) {
    std::vector<TMenuItem*> visible;
    for (int i = 0; i < parent.Count(); ++i) {
        // Hidden items go before the other steps: separators left next to each other by a hidden
        // item then collapse, and a hidden item uses up no access key.
        if (parent.Items(i)->Visible()) visible.push_back(parent.Items(i));
    }
    if (AutoLineReductionOn(parent)) {
        std::vector<bool> separators;
        for (TMenuItem* item : visible) separators.push_back(item->IsSeparator());
        const std::vector<bool> keep = ReducedLines(separators);
        std::vector<TMenuItem*> reduced;
        for (size_t i = 0; i < visible.size(); ++i) {
            if (keep[i]) reduced.push_back(visible[i]);
        }
        visible.swap(reduced);
    }
    std::vector<std::string> captions;
    for (TMenuItem* item : visible) captions.push_back(item->Caption());
    if (AutoHotkeysOn(parent)) captions = WithAutoHotkeys(captions);
    std::vector<ShownMenuItem> shown;
    // Captions and items pair up by index, which holds because WithAutoHotkeys returns one caption
    // per input in the same order. The item pointers are borrowed from the menu.
    for (size_t i = 0; i < visible.size(); ++i) shown.push_back({visible[i], captions[i]});
    return shown;
}

// The caption is passed in since the one from ShownItems may carry an access key that the item's
// own lacks. A shortcut whose key has no name adds no tab.
std::string MenuItemText(const TMenuItem& item, const std::string& caption, bool onMenuBar) {
    if (onMenuBar || item.Count() > 0 || item.ShortCut() == 0) return caption;
    const std::string shortCut = ShortCutToText(static_cast<TShortCut>(item.ShortCut()));
    return shortCut.empty() ? caption : caption + "\t" + shortCut;
}
