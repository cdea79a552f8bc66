// The application icon as a reviewable text picture, and its encoding into the
// icon-group and icon-image resource bytes (32 x 32 pixels, 16 colours).
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace icon {

inline constexpr int kSize = 32;
inline constexpr int kTransparent = -1;
inline constexpr std::size_t kImageBytes = 40 + 64 + 512 + 128;
inline constexpr std::size_t kGroupBytes = 6 + 14;

// A fault in the picture text or in writing the tool's files.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Rgb {
    std::uint8_t red, green, blue;
};

struct PaletteColour {
    const char* name;
    Rgb rgb;
};

// The standard 16-colour palette, in index order.
const std::array<PaletteColour, 16>& StandardPalette();

// Palette index per pixel, top row first; kTransparent where nothing is drawn.
struct Picture {
    std::array<int, kSize * kSize> pixels{};
    int At(int x, int y) const { return pixels[y * kSize + x]; }
};

// Reads the text form: comment lines ("#"), legend lines
// ("legend <char> <index> <colour name>" or "legend <char> transparent"),
// the line "picture", then exactly 32 rows of 32 legend characters.
// Throws PictureError with "<fileName>:<line>: <what is wrong>".
Picture ParsePicture(std::istream& text, const std::string& fileName);

struct Statistics {
    int opaque = 0;
    int top = -1, bottom = -1, left = -1, right = -1;  // -1 when nothing is opaque
    std::array<int, 16> perIndex{};
};

Statistics Measure(const Picture& picture);

// Bitmap header, palette, 4-bit image and 1-bit mask, both bottom row first;
// transparent pixels get index 0 and mask bit 1.
std::vector<std::uint8_t> EncodeImage(const Picture& picture);

// Icon group with one entry that refers to the image by its resource id.
std::vector<std::uint8_t> EncodeGroup(std::uint32_t imageBytes, std::uint16_t imageId);

// Binary PPM, each pixel scaled to a square of `scale`, on a grey checkerboard.
void WritePreviewPpm(const Picture& picture, int scale, std::ostream& out);

}  // namespace icon
