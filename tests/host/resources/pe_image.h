// A small reader of PE32 / PE32+ executables for the tests: the resource
// directory and the export names. Every read is bounds-checked and a fault
// throws std::runtime_error naming what ran out and where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pe {

// A resource type or name: a number or a string (converted to UTF-8).
struct ResourceKey {
    bool isName = false;
    std::uint16_t id = 0;
    std::string name;
    std::string ToString() const { return isName ? name : std::to_string(id); }
    bool Is(std::uint16_t number) const { return !isName && id == number; }
    bool Is(const std::string& text) const { return isName && name == text; }
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    std::uint16_t language = 0;
    std::uint32_t codePage = 0;
    std::vector<std::uint8_t> data;
};

class Image {
public:
    explicit Image(std::vector<std::uint8_t> bytes);
    static Image Load(const std::string& path);

    std::uint16_t Machine() const { return machine_; }
    bool IsPe32Plus() const { return pe32Plus_; }
    std::uint16_t Subsystem() const { return subsystem_; }
    // In directory order: type, then name, then language.
    std::vector<Resource> Resources() const;
    std::vector<std::string> ExportNames() const;

private:
    struct Section {
        std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
    };
    struct Directory {
        std::uint32_t rva = 0, size = 0;
    };

    std::uint16_t U16(std::size_t offset) const;
    std::uint32_t U32(std::size_t offset) const;
    void Require(std::size_t offset, std::size_t size, const char* what) const;
    std::size_t OffsetOfRva(std::uint32_t rva, std::uint32_t size, const char* what) const;
    ResourceKey ReadKey(std::uint32_t field, std::size_t resourceBase) const;
    void ReadResourceLevel(std::size_t directory, int level, std::size_t resourceBase, Resource& path,
                           std::vector<Resource>& out) const;

    std::vector<std::uint8_t> bytes_;
    std::uint16_t machine_ = 0;
    bool pe32Plus_ = false;
    std::uint16_t subsystem_ = 0;
    std::vector<Section> sections_;
    Directory exports_, resources_;
};

}  // namespace pe
