#include "inspect/scaling.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "inspect/facts.h"
#include "winread/remote.h"

namespace inspect {

namespace {

using Box = PlaceBox;

// The result has at least one field: text without a separator, even empty text, comes back as a
// single field.
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    // The step of 3 is the length of the separator " | ".
    for (size_t bar; (bar = text.find(" | ", start)) != std::string::npos; start = bar + 3)
        fields.push_back(text.substr(start, bar - start));
    fields.push_back(text.substr(start));
    return fields;
}

std::string JoinFields(const std::vector<std::string>& fields) { return Join(fields, " | "); }

struct FontFact {
    std::string face;
    int height = 0;
    int charset = 0;
};

// "face, height h, charset c"
std::optional<FontFact> ParseFont(const std::string& text) {
    // Everything before the first ", height " is the face, so a face name may itself contain
    // commas or spaces.
    const size_t comma = text.find(", height ");
    if (comma == std::string::npos) return std::nullopt;
    FontFact font;
    font.face = text.substr(0, comma);
    char tail = 0;
    // Exactly two conversions means that both numbers were there and nothing followed them.
    if (std::sscanf(text.c_str() + comma, ", height %d, charset %d%c", &font.height, &font.charset, &tail) != 2)
        return std::nullopt;
    return font;
}

std::string FormatFont(const FontFact& font) {
    return font.face + ", height " + std::to_string(font.height) + ", charset " + std::to_string(font.charset);
}

ExpectedControl* Section(std::vector<ExpectedControl>& controls, const std::string& name) {
    for (ExpectedControl& control : controls)
        if (control.name == name) return &control;
    return nullptr;
}

// Gives the address of the value inside the control, so callers can rewrite it in place. The
// pointer holds as long as the facts vector is not resized.
std::string* FactOf(ExpectedControl& control, const std::string& name) {
    for (auto& fact : control.facts)
        if (fact.first == name) return &fact.second;
    return nullptr;
}

// Position and size are scaled and rounded separately. At 15/12, 8,16 75x25 becomes 10,20 94x31,
// as 93.75 rounds up and 31.25 rounds down.
Box Scaled(const Box& box, const ScreenScale& scale) {
    return {scale.Scale(box.left), scale.Scale(box.top), scale.Scale(box.width), scale.Scale(box.height)};
}

// A place inside a window whose rect scaled: the same insets from the scaled rect
// (a client area inside a border).
Box Inset(const Box& place, const Box& writtenRect, const Box& scaledRect) {
    // The border keeps its thickness in pixels. A place 12,12 96x46 in a written rect 10,10 100x50
    // lies 2 pixels in on each side; in a scaled rect 13,13 125x63 it becomes 15,15 121x59.
    return {scaledRect.left + place.left - writtenRect.left, scaledRect.top + place.top - writtenRect.top,
            scaledRect.width - (writtenRect.width - place.width), scaledRect.height - (writtenRect.height - place.height)};
}

const ExpectedControl* WrittenSection(const std::vector<ExpectedControl>& written, const std::string& name) {
    for (const ExpectedControl& control : written)
        if (control.name == name) return &control;
    return nullptr;
}

// The accessible places: each element's place is the fourth field.
void ScaleAccessibility(ExpectedControl& accessibility, const std::vector<ExpectedControl>& written,
                        const std::vector<ExpectedControl>& scaled, const ScreenScale& scale, const LiveWindow& live) {
    auto sectionOf = [](const std::vector<ExpectedControl>& controls, const std::string& name) -> const ExpectedControl* {
        for (const ExpectedControl& control : controls)
            if (control.name == name) return &control;
        return nullptr;
    };
    for (auto& [fact, value] : accessibility.facts) {
        std::vector<std::string> fields = SplitFields(value);
        if (fields.size() < 4) continue;
        const std::optional<Box> place = ParsePlace(fields[3]);
        if (!place) continue;
        const size_t slash = fact.find('/');
        const std::string windowName = fact.substr(0, slash);
        const ExpectedControl* writtenWindow = sectionOf(written, windowName);
        const ExpectedControl* scaledWindow = sectionOf(scaled, windowName);
        if (!writtenWindow || !scaledWindow) continue;
        Box result = *place;
        if (slash != std::string::npos) {
            // Windowless controls scale; the grid's cells do not.
            const std::string* className = writtenWindow->Fact("class");
            if (!className || *className != "TStringGrid") result = Scaled(*place, scale);
            // A label sizes itself to its text, in the face the platform gives for the
            // form's font (at any ratio: a face that stands in has other widths).
            if (fields[0] == "static text" && fields[1] != "(none)" && live.textSize) {
                const SIZE text = live.textSize(Wide(fields[1]));
                result.width = text.cx;
                result.height = text.cy;
            }
        } else if (const std::string* rect = writtenWindow->Fact("rect")) {
            const std::optional<Box> writtenRect = ParsePlace(*rect);
            const std::optional<Box> scaledRect = ParsePlace(*scaledWindow->Fact("rect"));
            if (writtenRect && scaledRect) result = Inset(*place, *writtenRect, *scaledRect);
        } else if (!scale.IsUnit() && live.pageArea) {
            // A page fills the display area of its scaled page control, below a tab
            // row as high as the platform makes it for the scaled font.
            const ExpectedControl* holder = sectionOf(scaled, writtenWindow->parent);
            const std::string* holderRect = holder ? holder->Fact("rect") : nullptr;
            const std::optional<Box> size = holderRect ? ParsePlace(*holderRect) : std::nullopt;
            if (size)
                if (const std::optional<RECT> area = live.pageArea(size->width, size->height))
                    result = {area->left, area->top, area->right - area->left, area->bottom - area->top};
        }
        fields[3] = Place(result);
        value = JoinFields(fields);
    }
}

}  // namespace

winread::Held<HFONT> FormFont(const WrittenLayout& layout, const ScreenScale& scale) {
    return winread::GdiObject(CreateFontW(scale.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, static_cast<BYTE>(layout.fontCharset),
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, layout.fontFace.c_str()),
                              "CreateFontW for the form's font");
}

ScreenScale AsWritten(const WrittenLayout& layout) {
    ScreenScale scale;
    scale.pixelsPerInch = layout.pixelsPerInch;
    scale.fontHeight = layout.fontHeight;
    scale.zeroHeight = layout.textHeight;
    scale.textHeight = layout.textHeight;
    return scale;
}

WrittenLayout WrittenLayoutOf(const std::vector<ExpectedControl>& expected) {
    const ExpectedControl* section = WrittenSection(expected, "Layout");
    if (!section) throw std::runtime_error("expected window: the section [Layout] is missing");
    auto number = [&](const char* name) {
        const std::string* value = section->Fact(name);
        int result = 0;
        char tail = 0;
        // The %c refuses values such as "96 dpi". Zero and negative numbers are refused because
        // both the resolution and the text height later serve as divisors.
        if (!value || std::sscanf(value->c_str(), "%d%c", &result, &tail) != 1 || result <= 0)
            throw std::runtime_error(std::string("expected window: [Layout] needs \"") + name + ": <number>\"");
        return result;
    };
    WrittenLayout layout;
    layout.pixelsPerInch = number("pixels per inch");
    layout.textHeight = number("text height");
    const std::string* font = section->Fact("font");
    const std::optional<FontFact> parsed = font ? ParseFont(*font) : std::nullopt;
    if (!parsed)
        throw std::runtime_error("expected window: [Layout] needs \"font: <face>, height <h>, charset <c>\"");
    layout.fontFace = Wide(parsed->face);
    // The font height does not go through number(), since a negative height is normal for a font.
    layout.fontHeight = parsed->height;
    layout.fontCharset = parsed->charset;
    return layout;
}

std::string ScreenScale::Describe() const {
    return std::to_string(pixelsPerInch) + " pixels per inch; \"0\" " + std::to_string(zeroHeight) +
           " pixels high in the form's font (height " + std::to_string(fontHeight) + "); ratio " +
           std::to_string(zeroHeight) + "/" + std::to_string(textHeight);
}

ScreenScale MeasureScreen(const WrittenLayout& layout) {
    ScreenScale scale;
    scale.textHeight = layout.textHeight;
    const winread::Held<HDC> screen = winread::ClientDc(nullptr);
    scale.pixelsPerInch = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    scale.fontHeight = MulDiv(layout.fontHeight, scale.pixelsPerInch, layout.pixelsPerInch);
    const winread::Held<HFONT> font = FormFont(layout, scale);
    const winread::Held<HGDIOBJ> selected = winread::Selected(screen.Get(), font.Get());
    SIZE size{};
    const bool measured = GetTextExtentPoint32W(screen.Get(), L"0", 1, &size);
    if (!measured || size.cy <= 0) throw std::runtime_error("the height of \"0\" in the form's font cannot be measured");
    scale.zeroHeight = size.cy;
    return scale;
}

LiveWindow ReadLiveWindow(HANDLE process, HWND form, const WrittenLayout& layout, const ScreenScale& scale) {
    LiveWindow live;
    RECT client{};
    GetClientRect(form, &client);
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    live.scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    live.scrollBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    live.clientWidth = client.right + (style & WS_VSCROLL ? live.scrollBarWidth : 0);
    live.clientHeight = client.bottom + (style & WS_HSCROLL ? live.scrollBarHeight : 0);
    live.pageArea = [process, form](int width, int height) -> std::optional<RECT> {
        HWND tabs = FindWindowExW(form, nullptr, WC_TABCONTROLW, nullptr);
        if (!tabs) return std::nullopt;
        return winread::Exchange(process, tabs, TCM_ADJUSTRECT, FALSE, RECT{0, 0, width, height});
    };
    live.textSize = [layout, scale](const std::wstring& text) {
        const winread::Held<HDC> screen = winread::ClientDc(nullptr);
        const winread::Held<HFONT> font = FormFont(layout, scale);
        const winread::Held<HGDIOBJ> selected = winread::Selected(screen.Get(), font.Get());
        SIZE size{};
        GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    };
    // One made in this process, hidden, with the font and a height it will not keep.
    live.dropDownHeight = [layout, scale] {
        HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_POPUP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0, 0,
                                     100, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!combo) return 0;
        const winread::Held<HFONT> font = FormFont(layout, scale);
        SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        SetWindowPos(combo, nullptr, 0, 0, 100, 200, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT rect{};
        GetWindowRect(combo, &rect);
        DestroyWindow(combo);
        return static_cast<int>(rect.bottom - rect.top);
    };
    return live;
}

std::vector<ExpectedControl> ScaleExpectation(const std::vector<ExpectedControl>& written, const WrittenLayout& layout,
                                              const ScreenScale& scale, const LiveWindow& live) {
    std::vector<ExpectedControl> controls = written;
    for (ExpectedControl& control : controls) {
        if (std::string* rect = FactOf(control, "rect"))
            if (std::optional<Box> box = ParsePlace(*rect)) {
                *box = Scaled(*box, scale);
                const std::string* kind = control.Fact("kind");
                // Its height is the platform's for the face it gives (at any ratio).
                if (kind && *kind == "drop-down" && live.dropDownHeight)
                    box->height = live.dropDownHeight();
                *rect = Place(*box);
            }
        // Every control follows the form's font, converted by the resolution.
        if (std::string* font = FactOf(control, "font"))
            if (std::optional<FontFact> parsed = ParseFont(*font)) {
                parsed->height = MulDiv(parsed->height, scale.pixelsPerInch, layout.pixelsPerInch);
                *font = FormatFont(*parsed);
            }
    }
    if (ExpectedControl* accessibility = Section(controls, "Accessibility"))
        ScaleAccessibility(*accessibility, written, controls, scale, live);

    // The form's content extent: the right and bottom edges of what lies on it, the
    // bars aligned to the bottom added below.
    ExpectedControl* form = nullptr;
    for (ExpectedControl& control : controls)
        if (control.parent.empty() && control.Fact("window")) form = &control;
    if (!form) return controls;
    int extentX = 0, extentY = 0, bottomBars = 0;
    for (const ExpectedControl& control : controls) {
        if (control.parent != form->name) continue;
        const std::string* docked = control.Fact("docked");
        const std::string* height = control.Fact("height");
        if (docked && height && *docked == "bottom, full width") bottomBars += std::atoi(height->c_str());
        else if (docked && height && *docked == "top, full width") extentY = std::max(extentY, std::atoi(height->c_str()));
        else if (const std::string* rect = control.Fact("rect"))
            if (const std::optional<Box> box = ParsePlace(*rect)) {
                extentX = std::max(extentX, box->left + box->width);
                extentY = std::max(extentY, box->top + box->height);
            }
    }
    if (const ExpectedControl* accessibility = WrittenSection(controls, "Accessibility"))
        for (const auto& [fact, value] : accessibility->facts) {
            if (fact.rfind(form->name + "/", 0) != 0) continue;
            const std::vector<std::string> fields = SplitFields(value);
            if (fields.size() < 4) continue;
            if (const std::optional<Box> box = ParsePlace(fields[3])) {
                extentX = std::max(extentX, box->left + box->width);
                extentY = std::max(extentY, box->top + box->height);
            }
        }
    extentY += bottomBars;

    // A bar shown takes its room from the other direction.
    int width = live.clientWidth, height = live.clientHeight;
    bool horizontal = false, vertical = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (!horizontal && width < extentX) {
            horizontal = true;
            height -= live.scrollBarHeight;
        }
        if (!vertical && height < extentY) {
            vertical = true;
            width -= live.scrollBarWidth;
        }
    }
    std::vector<std::string> bars;
    if (horizontal) bars.push_back("horizontal");
    if (vertical) bars.push_back("vertical");
    if (std::string* fact = FactOf(*form, "scroll bars")) *fact = ListOrNone(bars);

    // The bars lie across the layout area, which is larger than the client area
    // while the form scrolls.
    const int areaWidth = std::max(width, extentX), areaHeight = std::max(height, extentY);
    if (areaWidth == width && areaHeight == height) return controls;
    for (ExpectedControl& control : controls) {
        if (control.parent != form->name) continue;
        std::string* docked = FactOf(control, "docked");
        const std::string* barHeight = control.Fact("height");
        if (!docked || !barHeight) continue;
        const int h = std::atoi(barHeight->c_str());
        if (*docked == "top, full width") {
            for (auto& fact : control.facts)
                if (&fact.second == docked) fact = {"rect", Place(0, 0, areaWidth, h)};
        } else if (*docked == "bottom, full width") {
            for (auto& fact : control.facts)
                if (&fact.second == docked) fact = {"rect", Place(0, areaHeight - h, areaWidth, h)};
            // The grip shows only while the bar's corner is the client area's.
            if (std::string* style = FactOf(control, "style")) {
                if (*style == "size grip") *style = "(none)";
                else if (style->rfind("size grip, ", 0) == 0) style->erase(0, 11);
            }
        }
    }
    return controls;
}

}  // namespace inspect
