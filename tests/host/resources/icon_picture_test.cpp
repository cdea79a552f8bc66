// The icon's text picture: format errors are reported with file and line, and
// the encoding puts each pixel where the bitmap layout expects it.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/iconc/icon_picture.h"

namespace {

const std::string kLegend = "legend . transparent\nlegend B 12 blue\nlegend y 11 yellow\n";
const std::string kEmptyRow(32, '.');

std::string Rows(int count, const std::string& row = kEmptyRow) {
    std::string text;
    for (int i = 0; i < count; ++i) text += row + "\n";
    return text;
}

// "pic.txt" is only the label that opens the error messages; the text comes from memory.
icon::Picture Parse(const std::string& text) {
    std::istringstream in(text);
    return icon::ParsePicture(in, "pic.txt");
}

TEST(IconPicture, FormatErrorsNameTheLineAndTheFault) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"short row", kLegend + "picture\n" + Rows(3) + std::string(31, '.') + "\n",
         "pic.txt:8: picture row 3 has 31 characters, expected 32"},
        {"long row", kLegend + "picture\n" + std::string(33, '.') + "\n",
         "pic.txt:5: picture row 0 has 33 characters, expected 32"},
        {"too few rows", kLegend + "picture\n" + Rows(31), "pic.txt:35: the picture has 31 rows, expected 32"},
        {"too many rows", kLegend + "picture\n" + Rows(33), "pic.txt:37: text after the 32nd picture row"},
        {"unknown character", kLegend + "picture\n" + Rows(1, "....x" + std::string(27, '.')),
         "pic.txt:5: character 'x' in column 4 is not in the legend"},
        {"no picture line", kLegend, "pic.txt:3: no \"picture\" line"},
        {"no legend", "picture\n", "pic.txt:1: \"picture\" comes before any legend line"},
        {"legend twice", kLegend + "legend B 4 navy\n", "pic.txt:4: legend character 'B' is defined twice"},
        {"index out of range", "legend z 16 white\n",
         "pic.txt:1: palette index must be 0 to 15 or \"transparent\", found \"16\""},
        {"colour name does not match", "legend z 12 navy\n",
         "pic.txt:1: palette index 12 is blue, but the legend names it \"navy\""},
        {"stray line", "# comment\nlegnd B 12 blue\n",
         "pic.txt:2: expected a legend line or \"picture\", found \"legnd B 12 blue\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Parse(c.text);
            // Reached only when Parse accepts the text. The failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const icon::PictureError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// One yellow pixel at the top-left, one blue at the bottom-right, CRLF lines.
TEST(IconPicture, EncodesBottomUpWithHighNibbleLeftAndMaskBitsForTransparent) {
    std::string top = kEmptyRow, bottom = kEmptyRow;
    top[0] = 'y';
    bottom[31] = 'B';
    std::string text = kLegend + "picture\n" + top + "\n" + Rows(30) + bottom + "\n";
    // Turns each LF into CR LF. The insertion moves the LF to at + 1, so the search resumes at at
    // + 2; from at + 1 it would find the same LF again without end.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
    const icon::Picture picture = Parse(text);

    const icon::Statistics stats = icon::Measure(picture);
    EXPECT_EQ(stats.opaque, 2);
    EXPECT_EQ(stats.perIndex[11], 1);
    EXPECT_EQ(stats.perIndex[12], 1);
    // The two pixels sit in opposite corners, so the bounds span the whole picture.
    EXPECT_EQ((std::array<int, 4>{stats.top, stats.bottom, stats.left, stats.right}), (std::array<int, 4>{0, 31, 0, 31}));

    const std::vector<std::uint8_t> image = icon::EncodeImage(picture);
    ASSERT_EQ(image.size(), icon::kImageBytes);
    // The header takes 40 bytes, the palette 16 * 4 = 64 and the pixels 32 * 16 = 512, which puts
    // the pixels at 104 and the mask at 616.
    const std::size_t pixels = 40 + 64, mask = pixels + 512;
    // Blue is index 12, or 0xC. Pixel 31 is the second of its pair, so it fills the low half of
    // byte 31 / 2 = 15 while its transparent neighbour leaves the high half 0.
    EXPECT_EQ(image[pixels + 15], 0x0C) << "bottom row is stored first, right pixel in the low half";
    EXPECT_EQ(image[pixels + 31 * 16], 0xB0) << "top row is stored last, left pixel in the high half";
    // A set mask bit means transparent, so an opaque pixel clears its bit. Pixel 31 owns the
    // lowest bit of the row's fourth byte: 0xFF becomes 0xFE.
    EXPECT_EQ(image[mask + 3], 0xFE) << "bottom row's last bit is opaque";
    EXPECT_EQ(image[mask + 31 * 4], 0x7F) << "top row's first bit is opaque";
    // The checks above look at chosen bytes. Counting over both areas also catches a stray pixel
    // or mask bit anywhere else.
    int nonZeroPixelBytes = 0, opaqueMaskBits = 0;
    for (std::size_t i = pixels; i < mask; ++i) nonZeroPixelBytes += image[i] != 0;
    for (std::size_t i = mask; i < image.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) opaqueMaskBits += !(image[i] & (1 << bit));
    EXPECT_EQ(nonZeroPixelBytes, 2) << "transparent pixels must have index 0";
    EXPECT_EQ(opaqueMaskBits, 2);
}

}  // namespace
