// Finds an RCDATA resource in a PE image: the resource directory's three levels
// (type, name, language), every offset checked against the image.
#include "text/ascii.h"
#include "tools/formdump/formdump.h"

namespace {

constexpr uint32_t kRcDataType = 10;

// Keeps only a reference to the bytes, so the vector must outlive it. Both readers call Need
// before they index.
class Image {
public:
    explicit Image(const std::vector<uint8_t>& bytes) : b_(bytes) {}

    uint32_t U16(size_t at) const {
        Need(at, 2);
        return b_[at] | b_[at + 1] << 8;
    }
    uint32_t U32(size_t at) const {
        Need(at, 4);
        return uint32_t(b_[at]) | uint32_t(b_[at + 1]) << 8 | uint32_t(b_[at + 2]) << 16 | uint32_t(b_[at + 3]) << 24;
    }
    void Need(size_t at, size_t n) const {
        // Subtracting avoids the overflow that at + n could suffer, and the first condition keeps
        // the subtraction from wrapping. In a 100-byte file, 4 bytes at 98 fail because only 2 are
        // left.
        if (at > b_.size() || n > b_.size() - at) throw DumpError("malformed PE image: a structure lies beyond the end of the file");
    }
    const std::vector<uint8_t>& Bytes() const { return b_; }

private:
    const std::vector<uint8_t>& b_;
};

struct Section {
    uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

class ResourceDirectory {
public:
    // The 16 bytes checked are the root directory's fixed header. FileOffset reads image_ and
    // sections_, so both must stay declared before base_.
    ResourceDirectory(const Image& image, std::vector<Section> sections, uint32_t rva)
        : image_(image), sections_(std::move(sections)), base_(FileOffset(rva, 16)) {}

    // The file offset of an RVA range that lies inside one section's stored bytes.
    size_t FileOffset(uint32_t rva, uint32_t size) const {
        for (const Section& s : sections_) {
            // The larger size decides which section owns the address; the next test then insists
            // on stored bytes. With virtualAddress 0x1000, rawOffset 0x400 and rawSize 0x200, 0x40
            // bytes at 0x1180 give 0x580, while at 0x11E0 they would end at 0x220 and are
            // rejected.
            if (rva >= s.virtualAddress && rva - s.virtualAddress < std::max(s.virtualSize, s.rawSize)) {
                uint64_t offsetInSection = rva - s.virtualAddress;
                if (offsetInSection + size > s.rawSize) break;
                size_t at = s.rawOffset + static_cast<size_t>(offsetInSection);
                image_.Need(at, size);
                return at;
            }
        }
        throw DumpError("malformed PE image: an address of the resource data lies outside the sections");
    }

    // Entries of the directory at `offset` (relative to the resource section): (id or name, target).
    template <typename Match>
    std::optional<uint32_t> Find(uint32_t offset, Match match) const {
        size_t at = base_ + offset;
        uint32_t named = image_.U16(at + 12), ids = image_.U16(at + 14);
        for (uint32_t i = 0; i < named + ids; ++i) {
            size_t entry = at + 16 + 8 * i;
            uint32_t key = image_.U32(entry), target = image_.U32(entry + 4);
            if (match(key)) return target;
        }
        return std::nullopt;
    }

    // The name is a 16-bit length followed by that many UTF-16 units, without a terminator. It is
    // upper-cased because FindRcData upper-cases the wanted name too; units beyond ASCII become
    // '?'.
    std::string NameAt(uint32_t key) const {
        size_t at = base_ + (key & 0x7FFFFFFF);
        uint32_t length = image_.U16(at);
        image_.Need(at + 2, length * 2);
        std::string name;
        for (uint32_t i = 0; i < length; ++i) {
            uint32_t unit = image_.U16(at + 2 + 2 * i);
            name += unit < 0x80 ? UpperAscii(static_cast<char>(unit)) : '?';
        }
        return name;
    }

    size_t Base() const { return base_; }

private:
    const Image& image_;
    std::vector<Section> sections_;
    size_t base_;
};

}  // namespace

bool LooksLikePE(const std::vector<uint8_t>& image) { return image.size() >= 2 && image[0] == 'M' && image[1] == 'Z'; }

// Returns nullopt when the image has no such resource, and throws DumpError when its structure is
// broken.
std::optional<std::vector<uint8_t>> FindRcData(const std::vector<uint8_t>& bytes, const std::string& name) {
    Image image(bytes);
    if (!LooksLikePE(bytes)) throw DumpError("not a PE image: no MZ header");
    size_t pe = image.U32(0x3C);
    if (image.U32(pe) != 0x00004550) throw DumpError("not a PE image: no PE signature");
    size_t coff = pe + 4;
    uint32_t sectionCount = image.U16(coff + 2);
    uint32_t optionalSize = image.U16(coff + 16);
    size_t optional = coff + 20;
    uint32_t magic = image.U16(optional);
    size_t directories;
    // The 64-bit form has wider fields ahead of the directory table, hence 112 instead of 96. In
    // both, the entry count is the 4 bytes just before the table.
    if (magic == 0x10B) {
        directories = optional + 96;
    } else if (magic == 0x20B) {
        directories = optional + 112;
    } else {
        throw DumpError("malformed PE image: unknown optional header magic");
    }
    uint32_t directoryCount = image.U32(directories - 4);
    // Table entries take 8 bytes and the resource entry is number 2, so it spans bytes 16 to 24
    // and needs a count of at least 3.
    if (directoryCount <= 2 || directories + 24 > optional + optionalSize) return std::nullopt;
    uint32_t resourceRva = image.U32(directories + 16);
    if (resourceRva == 0) return std::nullopt;

    std::vector<Section> sections;
    size_t table = optional + optionalSize;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        size_t s = table + 40 * i;
        sections.push_back({image.U32(s + 12), image.U32(s + 8), image.U32(s + 20), image.U32(s + 16)});
    }
    ResourceDirectory resources(image, sections, resourceRva);

    const std::string wanted = UpperAscii(name);
    auto subdirectory = [](std::optional<uint32_t> target) -> std::optional<uint32_t> {
        if (!target) return std::nullopt;
        // The top bit of a target marks a further directory; the other 31 bits are its offset from
        // the resource base.
        if (!(*target & 0x80000000u)) throw DumpError("malformed PE image: a resource level that should be a directory is not");
        return *target & 0x7FFFFFFF;
    };
    auto types = subdirectory(resources.Find(0, [](uint32_t key) { return key == kRcDataType; }));
    if (!types) return std::nullopt;
    auto names = subdirectory(resources.Find(*types, [&](uint32_t key) {
        // The bit test must come first: a numeric id is not an offset, and NameAt would treat it
        // as one.
        return (key & 0x80000000u) && resources.NameAt(key) == wanted;
    }));
    if (!names) return std::nullopt;
    // The first language listed wins, whatever its id.
    auto language = resources.Find(*names, [](uint32_t) { return true; });
    if (!language) return std::nullopt;
    if (*language & 0x80000000u) throw DumpError("malformed PE image: the language level holds a directory");
    size_t entry = resources.Base() + *language;
    // Directory offsets count from the resource base, but the data's own address is an RVA and has
    // to go through the section table.
    uint32_t dataRva = image.U32(entry), dataSize = image.U32(entry + 4);
    size_t at = resources.FileOffset(dataRva, dataSize);
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + dataSize));
}
