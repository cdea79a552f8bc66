/*
 * Turns a text picture into palette indices, and those into icon resource bytes, statistics or a
 * preview image. ParsePicture does the checking and stops at the first fault with a PictureError;
 * the functions that take a Picture rely on that and do not check it again. A transparent pixel is
 * an index outside the palette, so it has to be handled before a pixel is used to look up a
 * colour. The encoders build their output by appending, so the order of their calls is the byte
 * layout.
 */
#include "tools/iconc/icon_picture.h"

#include <map>
#include <sstream>


namespace icon {
namespace {

// Builds the position prefix once per line, so whatever is raised for that line names the file and
// line number.
class LineError {
public:
    LineError(const std::string& fileName, int line) : where_(fileName + ":" + std::to_string(line) + ": ") {}
    [[noreturn]] void Raise(const std::string& what) const { throw PictureError(where_ + what); }

private:
    std::string where_;
};

void AppendU16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

// Low half first, so 0x280 becomes 80 02 00 00.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendU16(out, value & 0xFFFF);
    AppendU16(out, value >> 16);
}

// "legend <char> transparent" or "legend <char> <index> <colour name>".
void ParseLegendLine(const std::string& line, const LineError& error, std::map<char, int>& legend) {
    // Removes "legend"; the extraction skips the blank after it. Because it skips all white space,
    // a blank cannot serve as a legend character. Missing words stay empty and fail the tests
    // below.
    std::istringstream words(line.substr(6));
    std::string symbol, value, colourName, extra;
    words >> symbol >> value >> colourName >> extra;
    if (symbol.size() != 1) error.Raise("legend character must be a single character, found \"" + symbol + "\"");
    if (legend.count(symbol[0])) error.Raise("legend character '" + symbol + "' is defined twice");
    if (value == "transparent") {
        if (!colourName.empty()) error.Raise("unexpected text after \"transparent\": \"" + colourName + "\"");
        legend[symbol[0]] = kTransparent;
        return;
    }
    int index = -1;
    // The digit test and the length limit come before stoi, which throws on text and on numbers
    // too large for an int. "07" gives 7, while "-1" and "100" leave index at -1 and are refused.
    if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos && value.size() <= 2)
        index = std::stoi(value);
    if (index < 0 || index > 15) error.Raise("palette index must be 0 to 15 or \"transparent\", found \"" + value + "\"");
    // The range test above must come first, as index is used unchecked here. Number and name have
    // to agree: 9 is accepted only with "red", so a mistyped number is reported instead of drawing
    // the wrong colour.
    const char* expectedName = StandardPalette()[index].name;
    if (colourName != expectedName)
        error.Raise("palette index " + value + " is " + expectedName + ", but the legend names it \"" + colourName + "\"");
    if (!extra.empty()) error.Raise("unexpected text after the colour name: \"" + extra + "\"");
    legend[symbol[0]] = index;
}

}  // namespace

// The position in this array is the index used by the legend, the pixels and the encoded colour
// table, so reordering the entries changes all three.
const std::array<PaletteColour, 16>& StandardPalette() {
    static const std::array<PaletteColour, 16> palette{{
        {"black", {0x00, 0x00, 0x00}},   {"maroon", {0x80, 0x00, 0x00}}, {"green", {0x00, 0x80, 0x00}},
        {"olive", {0x80, 0x80, 0x00}},   {"navy", {0x00, 0x00, 0x80}},   {"purple", {0x80, 0x00, 0x80}},
        {"teal", {0x00, 0x80, 0x80}},    {"grey", {0x80, 0x80, 0x80}},   {"silver", {0xC0, 0xC0, 0xC0}},
        {"red", {0xFF, 0x00, 0x00}},     {"lime", {0x00, 0xFF, 0x00}},   {"yellow", {0xFF, 0xFF, 0x00}},
        {"blue", {0x00, 0x00, 0xFF}},    {"fuchsia", {0xFF, 0x00, 0xFF}}, {"aqua", {0x00, 0xFF, 0xFF}},
        {"white", {0xFF, 0xFF, 0xFF}},
    }};
    return palette;
}

// Before the "picture" line, comments, blank lines and legend lines are accepted; after it each
// line counts as a row. A row may therefore begin with '#', and a blank line after the last row is
// an error.
Picture ParsePicture(std::istream& text, const std::string& fileName) {
    std::map<char, int> legend;
    Picture picture;
    bool inPicture = false;
    int rows = 0;
    int lineNumber = 0;
    std::string line;
    while (std::getline(text, line)) {
        ++lineNumber;
        // getline removes only the line feed, so a CRLF file opened in binary mode would otherwise
        // give rows of 33 characters.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const LineError error(fileName, lineNumber);
        if (!inPicture) {
            if (line.empty() || line[0] == '#') continue;
            if (line == "picture") {
                if (legend.empty()) error.Raise("\"picture\" comes before any legend line");
                inPicture = true;
            } else if (line.rfind("legend ", 0) == 0) {
                ParseLegendLine(line, error, legend);
            } else {
                error.Raise("expected a legend line or \"picture\", found \"" + line + "\"");
            }
            continue;
        }
        // Must come before the pixels are stored, as a 33rd row would write past the end of the
        // array.
        if (rows == kSize) error.Raise("text after the 32nd picture row");
        if (static_cast<int>(line.size()) != kSize)
            error.Raise("picture row " + std::to_string(rows) + " has " + std::to_string(line.size()) +
                        " characters, expected 32");
        for (int x = 0; x < kSize; ++x) {
            const auto found = legend.find(line[x]);
            if (found == legend.end())
                error.Raise(std::string("character '") + line[x] + "' in column " + std::to_string(x) +
                            " is not in the legend");
            picture.pixels[rows * kSize + x] = found->second;
        }
        ++rows;
    }
    const LineError atEnd(fileName, lineNumber);
    if (!inPicture) atEnd.Raise("no \"picture\" line");
    if (rows != kSize) atEnd.Raise("the picture has " + std::to_string(rows) + " rows, expected 32");
    return picture;
}

Statistics Measure(const Picture& picture) {
    Statistics stats;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int index = picture.At(x, y);
            if (index == kTransparent) continue;
            ++stats.opaque;
            ++stats.perIndex[index];
            // Rows are visited from the top, so the first opaque pixel fixes top and the latest
            // one sets bottom. Columns start again on each row and need a real minimum and
            // maximum.
            if (stats.top < 0) stats.top = y;
            stats.bottom = y;
            if (stats.left < 0 || x < stats.left) stats.left = x;
            if (x > stats.right) stats.right = x;
        }
    }
    return stats;
}

// The parts add up to kImageBytes: 40 bytes of header, 64 of palette, 512 of pixels and 128 of
// mask, 744 in all.
std::vector<std::uint8_t> EncodeImage(const Picture& picture) {
    std::vector<std::uint8_t> out;
    out.reserve(kImageBytes);
    AppendU32(out, 40);          // header size
    AppendU32(out, kSize);       // width
    AppendU32(out, kSize * 2);   // height: image and mask
    AppendU16(out, 1);           // planes
    AppendU16(out, 4);           // bits per pixel
    AppendU32(out, 0);           // no compression
    AppendU32(out, kSize * kSize / 2);
    AppendU32(out, 0);           // horizontal resolution
    AppendU32(out, 0);           // vertical resolution
    AppendU32(out, 0);           // colours used
    AppendU32(out, 0);           // important colours
    for (const PaletteColour& colour : StandardPalette()) {
        out.push_back(colour.rgb.blue);
        out.push_back(colour.rgb.green);
        out.push_back(colour.rgb.red);
        out.push_back(0);
    }
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 2) {
            const int left = picture.At(x, y), right = picture.At(x + 1, y);
            const int high = left == kTransparent ? 0 : left;
            const int low = right == kTransparent ? 0 : right;
            // The left pixel takes the high half: indices 9 and 12 give 0x9C. A transparent pixel
            // is stored as 0 so that, with its mask bit set, the background shows through
            // unchanged.
            out.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
    }
    for (int y = kSize - 1; y >= 0; --y) {
        // The leftmost of eight pixels takes the top bit, so a row with only its first pixel
        // transparent starts with 0x80. A row fills 4 bytes, which already meets the 4-byte row
        // alignment of bitmaps.
        for (int x = 0; x < kSize; x += 8) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (picture.At(x + bit, y) == kTransparent) bits |= 0x80 >> bit;
            out.push_back(bits);
        }
    }
    return out;
}

// The entry is tied to its image by imageId alone, so that must be the id under which the image
// resource is stored.
std::vector<std::uint8_t> EncodeGroup(std::uint32_t imageBytes, std::uint16_t imageId) {
    std::vector<std::uint8_t> out;
    out.reserve(kGroupBytes);
    AppendU16(out, 0);  // reserved
    AppendU16(out, 1);  // resource type: icon
    AppendU16(out, 1);  // image count
    out.push_back(kSize);
    out.push_back(kSize);
    out.push_back(4);  // colour count: holds 4 for a 16-colour image
    out.push_back(0);  // reserved
    AppendU16(out, 1);  // planes
    AppendU16(out, 4);  // bits per pixel
    AppendU32(out, imageBytes);
    AppendU16(out, imageId);
    return out;
}

// Each output pixel is mapped back by integer division: at scale 8 the preview is 256 pixels wide,
// and output columns 8 to 15 show icon column 1. The scale must be at least 1.
void WritePreviewPpm(const Picture& picture, int scale, std::ostream& out) {
    const int side = kSize * scale;
    out << "P6\n" << side << ' ' << side << "\n255\n";
    const int checker = scale * 2;
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            const int index = picture.At(px / scale, py / scale);
            Rgb rgb;
            if (index == kTransparent) {
                const std::uint8_t shade = ((px / checker + py / checker) % 2) ? 0xCC : 0xEE;
                rgb = {shade, shade, shade};
            } else {
                rgb = StandardPalette()[index].rgb;
            }
            out.put(static_cast<char>(rgb.red)).put(static_cast<char>(rgb.green)).put(static_cast<char>(rgb.blue));
        }
    }
}

}  // namespace icon
