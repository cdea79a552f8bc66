/*
 * Parses the bytes of a PE file held in memory and answers questions about its resources and
 * exports. The constructor checks the signatures and records the two data directories and the
 * section table, on which all later address translation depends. Resources and ExportNames then
 * turn the directories' memory addresses into file offsets through OffsetOfRva and walk the
 * structures found there. Nothing changes after construction, so these two can be called in any
 * order, and damage in their tables shows only when they are called.
 */
#include "pe_image.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "text/utf8.h"

namespace pe {
namespace {

std::string Hex(std::size_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%zx", value);
    return text;
}

}  // namespace

Image Image::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot open");
    return Image(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}));
}

// The size is compared with what remains after the offset, because offset + size could wrap
// around. In a file of 100 bytes, 4 bytes at offset 98 fail since only 2 remain.
void Image::Require(std::size_t offset, std::size_t size, const char* what) const {
    if (offset > bytes_.size() || size > bytes_.size() - offset)
        throw std::runtime_error(std::string(what) + ": " + std::to_string(size) + " bytes at file offset " +
                                 Hex(offset) + " lie beyond the end of the file (" + std::to_string(bytes_.size()) +
                                 " bytes)");
}

// Assembled byte by byte, so neither the host's byte order nor the alignment of the offset
// matters.
std::uint16_t Image::U16(std::size_t offset) const {
    Require(offset, 2, "16-bit field");
    return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

// Checks all four bytes first, so that an error names the 32-bit field and not one of its halves.
// The cast comes before the shift to keep a high half of 0x8000 or more out of signed arithmetic.
std::uint32_t Image::U32(std::size_t offset) const {
    Require(offset, 4, "32-bit field");
    return U16(offset) | static_cast<std::uint32_t>(U16(offset + 2)) << 16;
}

// Each step relies on offsets read by the one before, so the order is fixed. An empty file already
// fails at the first U16.
Image::Image(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (U16(0) != 0x5A4D) throw std::runtime_error("no MZ signature");
    const std::size_t peHeader = U32(0x3C);
    if (U32(peHeader) != 0x00004550) throw std::runtime_error("no PE signature at " + Hex(peHeader));
    machine_ = U16(peHeader + 4);
    const unsigned sectionCount = U16(peHeader + 6);
    // Skips the 4-byte signature and the 20-byte file header.
    const std::size_t optionalHeader = peHeader + 24;
    const std::size_t optionalSize = U16(peHeader + 20);
    const std::uint16_t magic = U16(optionalHeader);
    if (magic != 0x10B && magic != 0x20B) throw std::runtime_error("unknown optional header magic " + Hex(magic));
    pe32Plus_ = magic == 0x20B;
    Require(optionalHeader + 68, 2, "optional header");
    subsystem_ = U16(optionalHeader + 68);
    // The subsystem is at 68 in both formats, but PE32+ then widens four stack and heap sizes from
    // 4 to 8 bytes, which moves this field from 92 to 108.
    const std::size_t directoryCountField = optionalHeader + (pe32Plus_ ? 108 : 92);
    const std::uint32_t directoryCount = U32(directoryCountField);
    Require(directoryCountField + 4, std::size_t{directoryCount} * 8, "data directories");
    // A directory beyond the stated count comes back with size 0, which the readers take as
    // absent.
    const auto directory = [&](unsigned index) {
        if (index >= directoryCount) return Directory{};
        return Directory{U32(directoryCountField + 4 + index * 8), U32(directoryCountField + 8 + index * 8)};
    };
    exports_ = directory(0);
    resources_ = directory(2);

    // Uses the size stored in the file header, since the optional header's length differs between
    // formats.
    const std::size_t sectionTable = optionalHeader + optionalSize;
    Require(sectionTable, std::size_t{sectionCount} * 40, "section table");
    for (unsigned i = 0; i < sectionCount; ++i) {
        const std::size_t entry = sectionTable + i * 40;
        // Follows the member order of Section, not the order in the file, where each size comes
        // before its address.
        sections_.push_back({U32(entry + 12), U32(entry + 8), U32(entry + 20), U32(entry + 16)});
    }
}

// Translates a memory address into a file offset. With a section at RVA 0x3000, raw offset 0x1200
// and raw size 0x400, RVA 0x3010 gives 0x1210. The whole range must lie in the section's raw data,
// because the zero-filled tail it may have in memory has no bytes in the file.
std::size_t Image::OffsetOfRva(std::uint32_t rva, std::uint32_t size, const char* what) const {
    for (const Section& section : sections_) {
        if (rva < section.virtualAddress) continue;
        // 64 bits wide, so adding size below cannot wrap.
        const std::uint64_t inSection = rva - section.virtualAddress;
        if (inSection + size > section.rawSize) continue;
        const std::size_t offset = section.rawOffset + inSection;
        Require(offset, size, what);
        return offset;
    }
    throw std::runtime_error(std::string(what) + ": RVA " + Hex(rva) + " (+" + std::to_string(size) +
                             " bytes) lies in no section's file data");
}

// A clear top bit means a number. A set one means that the other 31 bits are an offset from the
// start of the resource directory, leading to a length in UTF-16 units and then the text, without
// a terminator.
ResourceKey Image::ReadKey(std::uint32_t field, std::size_t resourceBase) const {
    ResourceKey key;
    if (!(field & 0x80000000u)) {
        key.id = static_cast<std::uint16_t>(field);
        return key;
    }
    key.isName = true;
    const std::size_t text = resourceBase + (field & 0x7FFFFFFFu);
    const unsigned length = U16(text);
    Require(text + 2, length * 2u, "resource name");
    std::u16string name;
    for (unsigned i = 0; i < length; ++i) name += static_cast<char16_t>(U16(text + 2 + i * 2));
    key.name = WideToUtf8(name);
    return key;
}

// Level 0 lists types, 1 names, 2 languages; a language entry leads to a data entry.
void Image::ReadResourceLevel(std::size_t directory, int level, std::size_t resourceBase, Resource& path,
                              std::vector<Resource>& out) const {
    // Named and numbered entries are counted separately but stored in one run after the 16-byte
    // header.
    const unsigned entries = U16(directory + 12) + U16(directory + 14);
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 16 + i * 8;
        const std::uint32_t keyField = U32(entry), target = U32(entry + 4);
        const bool isDirectory = (target & 0x80000000u) != 0;
        const std::size_t targetOffset = resourceBase + (target & 0x7FFFFFFFu);
        // Requiring directories above level 2 and data on it also limits the recursion to three
        // levels, so an offset that points back to its own directory ends in an error instead of
        // an endless descent.
        if (isDirectory != (level < 2))
            throw std::runtime_error("resource entry at " + Hex(entry) + " on level " + std::to_string(level) +
                                     (isDirectory ? " leads to a directory" : " leads to data"));
        if (level == 0) path.type = ReadKey(keyField, resourceBase);
        if (level == 1) path.name = ReadKey(keyField, resourceBase);
        if (level < 2) {
            ReadResourceLevel(targetOffset, level + 1, resourceBase, path, out);
            continue;
        }
        if (keyField & 0x80000000u) throw std::runtime_error("resource language at " + Hex(entry) + " is a name");
        // A copy, because path still serves the other languages of this name. The levels above
        // overwrite its type and name as they move on.
        Resource resource = path;
        resource.language = static_cast<std::uint16_t>(keyField);
        // Unlike the other offsets in the tree, the data's position is a memory address and needs
        // translating.
        const std::uint32_t dataRva = U32(targetOffset), size = U32(targetOffset + 4);
        resource.codePage = U32(targetOffset + 8);
        const std::size_t data = OffsetOfRva(dataRva, size, "resource data");
        resource.data.assign(bytes_.begin() + data, bytes_.begin() + data + size);
        out.push_back(std::move(resource));
    }
}

std::vector<Resource> Image::Resources() const {
    std::vector<Resource> out;
    if (resources_.size == 0) return out;
    // The base is both the root directory and the origin of the offsets inside the tree.
    const std::size_t base = OffsetOfRva(resources_.rva, 16, "resource directory");
    Resource path;
    ReadResourceLevel(base, 0, base, path, out);
    return out;
}

// Lists exports that have a name; those exported by number alone do not appear in this table.
std::vector<std::string> Image::ExportNames() const {
    std::vector<std::string> names;
    if (exports_.size == 0) return names;
    const std::size_t directory = OffsetOfRva(exports_.rva, 40, "export directory");
    const std::uint32_t count = U32(directory + 24);
    // Keeps count * 4 from wrapping in 32 bits: a count of 0x40000000 would otherwise ask for a
    // table of 0 bytes.
    if (count > bytes_.size() / 4) throw std::runtime_error("export name count " + std::to_string(count) + " exceeds the file");
    const std::size_t nameTable = OffsetOfRva(U32(directory + 32), count * 4, "export name table");
    for (std::uint32_t i = 0; i < count; ++i) {
        // Only the first byte is translated, as the length is not known yet. The loop then moves
        // through the file and checks each byte until the terminating zero.
        std::size_t text = OffsetOfRva(U32(nameTable + i * 4), 1, "export name");
        std::string name;
        for (;; ++text) {
            Require(text, 1, "export name");
            if (bytes_[text] == 0) break;
            name += static_cast<char>(bytes_[text]);
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace pe
