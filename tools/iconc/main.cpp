// iconc: turns the icon's text picture into the icon-group and icon-image
// resource files, prints what it drew and optionally writes a scaled preview.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "tools/iconc/icon_picture.h"

namespace {

// A failed open leaves the stream in an error state that lasts, so the one test after flush covers
// opening, writing and flushing.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw icon::PictureError(path + ": cannot write");
}

void PrintStatistics(const icon::Statistics& stats) {
    std::cout << "opaque pixels: " << stats.opaque << " of " << icon::kSize * icon::kSize << "\n";
    // The bounds are still -1 when nothing is opaque, so they are not printed then.
    if (stats.opaque > 0)
        std::cout << "opaque bounds: rows " << stats.top << ".." << stats.bottom << ", columns " << stats.left << ".."
                  << stats.right << "\n";
    for (int index = 0; index < 16; ++index)
        if (stats.perIndex[index] > 0)
            std::cout << "  " << icon::StandardPalette()[index].name << " (" << index << "): " << stats.perIndex[index]
                      << "\n";
}

// The length test must come first, since the subtraction would wrap for a text shorter than the
// suffix. Case counts: "a.PPM" does not end with ".ppm".
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong usage exits with 2, a PictureError with 1.
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: iconc <picture.txt> <group.bin> <image.bin> [<preview.ppm>]\n";
        return 2;
    }
    try {
        const std::string picturePath = argv[1];
        std::ifstream text(picturePath, std::ios::binary);
        if (!text) throw icon::PictureError(picturePath + ": cannot open");
        const icon::Picture picture = icon::ParsePicture(text, picturePath);
        const std::vector<std::uint8_t> image = icon::EncodeImage(picture);
        // The image is encoded first because the group entry records its size. The 1 is the id the
        // image file must be given as a resource.
        WriteFile(argv[2], icon::EncodeGroup(static_cast<std::uint32_t>(image.size()), 1));
        WriteFile(argv[3], image);
        if (argc == 5) {
            const std::string previewPath = argv[4];
            // Tested before the stream is opened, so a wrong name creates no file. The group and
            // image files are already written by then and stay.
            if (!EndsWith(previewPath, ".ppm")) throw icon::PictureError(previewPath + ": the preview is written as .ppm");
            std::ofstream preview(previewPath, std::ios::binary);
            icon::WritePreviewPpm(picture, 8, preview);
            if (!preview.flush()) throw icon::PictureError(previewPath + ": cannot write");
        }
        PrintStatistics(icon::Measure(picture));
        return 0;
    } catch (const icon::PictureError& error) {
        std::cerr << "iconc: " << error.what() << "\n";
        return 1;
    }
}
