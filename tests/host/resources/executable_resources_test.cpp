// Reads the built executables (the i686 release, its x86-64 twin and the
// variant without the form description) and checks the program's own resources
// byte by byte: identity, language and size of each, the icon, the manifest,
// and the export table. Writes a listing of every resource as an artifact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "pe_image.h"

namespace {

// The macro has to expand to a string literal. Every path of this file, for executables and
// artifacts alike, starts from this root.
const std::string kBuildRoot = TAMARIN_BUILD_ROOT;

// One build to check. arch does three jobs: it is the directory under the build root, the suffix
// of the artifact names and the suffix of the test names. manifestArchitecture is compared byte by
// byte, so its letter case counts.
struct Target {
    const char* arch;
    std::uint16_t machine;
    bool pe32Plus;
    const char* manifestArchitecture;
};

// The i686 entry has to stay first: DamagedFilesFailWithAnError takes kTargets[0] and computes an
// offset from the PE32 header size.
const Target kTargets[] = {
    {"i686", 0x014C, false, "X86"},
    {"x86_64", 0x8664, true, "amd64"},
};

// For x86_64 without the form the result is <root>/x86_64/noform/Tamarin1.exe.
std::string ExePath(const Target& target, bool withForm = true) {
    return kBuildRoot + "/" + target.arch + (withForm ? "" : "/noform") + "/Tamarin1.exe";
}

// The existence check comes first so that a tree that was not built gives an instruction instead
// of the reader's bare "cannot open".
pe::Image LoadExe(const std::string& path) {
    if (!std::filesystem::exists(path)) throw std::runtime_error(path + " is missing: build the Windows trees first");
    return pe::Image::Load(path);
}

// Compares the kind, the number and the text of the name together. This works because a key leaves
// its unused half at the default: a numbered key has empty text and a named key has id 0. Language
// is ignored, so the first match in directory order wins. The pointer refers into the vector and
// is valid only as long as that vector is unchanged; null means no match.
const pe::Resource* Find(const std::vector<pe::Resource>& all, std::uint16_t type, const pe::ResourceKey& name) {
    for (const pe::Resource& r : all)
        if (r.type.Is(type) && r.name.isName == name.isName && r.name.id == name.id && r.name.name == name.name)
            return &r;
    return nullptr;
}

pe::ResourceKey Named(const std::string& name) { return {true, 0, name}; }
pe::ResourceKey Numbered(std::uint16_t id) { return {false, id, {}}; }

// Gives one "name/language" string for each resource of the type, such as "MAINICON/1041". A
// second language of the same name therefore shows up as an extra element, which Find alone would
// hide.
std::vector<std::string> NamesOfType(const std::vector<pe::Resource>& all, std::uint16_t type) {
    std::vector<std::string> names;
    for (const pe::Resource& r : all)
        if (r.type.Is(type)) names.push_back(r.name.ToString() + "/" + std::to_string(r.language));
    return names;
}

// Reads a little-endian number of up to four bytes, starting from its highest byte. The bytes E8
// 02 00 00 give 0x2E8, which is 744. An offset past the end throws through at().
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(offset + i);
    return value;
}

class ExecutableResources : public ::testing::TestWithParam<Target> {
protected:
    // Loading can throw, and the catch turns that into a fatal failure carrying the reader's
    // message. GoogleTest does not run the test body after a fatal failure in SetUp.
    void SetUp() override {
        try {
            image_ = std::make_unique<pe::Image>(LoadExe(ExePath(GetParam())));
            resources_ = image_->Resources();
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
    }
    // Held by pointer because pe::Image has no default constructor and can be built only once the
    // parameter is known.
    std::unique_ptr<pe::Image> image_;
    std::vector<pe::Resource> resources_;
};

TEST_P(ExecutableResources, ListingIsWrittenAsArtifact) {
    ASSERT_TRUE(image_);
    EXPECT_EQ(image_->Machine(), GetParam().machine);
    EXPECT_EQ(image_->IsPe32Plus(), GetParam().pe32Plus);
    EXPECT_EQ(image_->Subsystem(), 2) << "the graphical subsystem";
    std::ostringstream listing;
    listing << "Resources of " << ExePath(GetParam()) << "\n";
    listing << "type       name                 language  size    code page\n";
    for (const pe::Resource& r : resources_) {
        char line[160];
        // snprintf cuts a row that would exceed the buffer, so a very long resource name shortens
        // its line instead of overflowing.
        std::snprintf(line, sizeof(line), "%-10s %-20s %-9u %-7zu %u\n", r.type.ToString().c_str(),
                      r.name.ToString().c_str(), r.language, r.data.size(), r.codePage);
        listing << line;
    }
    std::cout << listing.str();
    const std::string artifacts = kBuildRoot + "/artifacts";
    // Succeeds also when the directory exists. Each test that writes an artifact creates it, so
    // none depends on another having run before.
    std::filesystem::create_directories(artifacts);
    std::ofstream(artifacts + "/resources-" + GetParam().arch + ".txt") << listing.str();
    // Comes last, and the header checks above are non-fatal, so the listing is written even when
    // they fail.
    EXPECT_FALSE(resources_.empty());
}

TEST_P(ExecutableResources, ProgramResourcesHaveTheirIdentityLanguageAndSize) {
    ASSERT_TRUE(image_);
    struct Expected {
        std::uint16_t type;
        pe::ResourceKey name;
        std::uint16_t language;
        std::size_t size;  // 0: checked elsewhere
    };
    // The types are the standard Windows ones: 14 icon group, 3 icon image, 10 raw data, 24
    // manifest. Language 1041 is Japanese and 0 is neutral. The group's 20 bytes are a 6-byte
    // header plus one 14-byte entry. The manifest has no fixed size here because the
    // architecture's name changes its length; its whole text is compared in a test of its own.
    const Expected expected[] = {
        {14, Named("MAINICON"), 1041, 20},
        {3, Numbered(1), 1041, 744},
        {10, Named("TFORM1"), 0, 5123},
        {24, Numbered(1), 0, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE("type " + std::to_string(e.type) + " name " + e.name.ToString());
        const pe::Resource* found = Find(resources_, e.type, e.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->language, e.language);
        EXPECT_EQ(found->codePage, 0u);
        if (e.size) {
            EXPECT_EQ(found->data.size(), e.size);
        }
    }
    const pe::Resource* form = Find(resources_, 10, Named("TFORM1"));
    ASSERT_NE(form, nullptr);
    // TPF0 opens a form stored in the binary stream format, so a description embedded as text
    // would fail here.
    EXPECT_EQ(std::string(form->data.begin(), form->data.begin() + 4), "TPF0");

    // One resource per name and type: no second language of ours, no second
    // manifest from the toolchain, the only icon group and icon image.
    EXPECT_EQ(NamesOfType(resources_, 14), std::vector<std::string>{"MAINICON/1041"});
    EXPECT_EQ(NamesOfType(resources_, 3), std::vector<std::string>{"1/1041"});
    EXPECT_EQ(NamesOfType(resources_, 24), std::vector<std::string>{"1/0"});
    // Raw data is counted, not compared as a whole list, so other entries of this type do not fail
    // the test.
    const std::vector<std::string> rcdata = NamesOfType(resources_, 10);
    EXPECT_EQ(std::count(rcdata.begin(), rcdata.end(), "TFORM1/0"), 1) << "TFORM1 in more than one language";
    EXPECT_TRUE(NamesOfType(resources_, 16).empty()) << "a version resource is present";
}

TEST_P(ExecutableResources, IconGroupListsTheOneImage) {
    ASSERT_TRUE(image_);
    const pe::Resource* group = Find(resources_, 14, Named("MAINICON"));
    ASSERT_NE(group, nullptr);
    const std::vector<std::uint8_t>& g = group->data;
    // Fatal, because the g[...] reads below are unchecked.
    ASSERT_EQ(g.size(), 20u);
    EXPECT_EQ(Le(g, 0, 2), 0u);    // reserved
    EXPECT_EQ(Le(g, 2, 2), 1u);    // type: icon
    EXPECT_EQ(Le(g, 4, 2), 1u);    // image count
    EXPECT_EQ(g[6], 32);           // width
    EXPECT_EQ(g[7], 32);           // height
    EXPECT_EQ(g[8], 4);            // colour count
    EXPECT_EQ(g[9], 0);            // reserved
    EXPECT_EQ(Le(g, 10, 2), 1u);   // planes
    EXPECT_EQ(Le(g, 12, 2), 4u);   // bits per pixel
    EXPECT_EQ(Le(g, 14, 4), 744u); // bytes in resource
    // The last field of a group entry is the number of the icon image resource. Looking the image
    // up by the value read, and comparing its real size with the size the entry claims, proves
    // that the two resources belong together.
    const std::uint16_t imageId = static_cast<std::uint16_t>(Le(g, 18, 2));
    EXPECT_EQ(imageId, 1);
    const pe::Resource* image = Find(resources_, 3, Numbered(imageId));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->data.size(), Le(g, 14, 4));
}

// Decodes the image independently of iconc and checks what it shows.
TEST_P(ExecutableResources, IconImageHasHeaderPaletteAndPixelCounts) {
    ASSERT_TRUE(image_);
    const pe::Resource* image = Find(resources_, 3, Numbered(1));
    ASSERT_NE(image, nullptr);
    const std::vector<std::uint8_t>& b = image->data;
    // 744 is 40 header bytes, 16 palette entries of 4 bytes, 32 rows of 16 pixel bytes and 32 rows
    // of 4 mask bytes. The check is fatal because the later b[...] reads rely on it: the last one
    // is at 616 + 31 * 4 + 3 = 743.
    ASSERT_EQ(b.size(), 744u);
    const std::array<std::uint32_t, 11> header = {Le(b, 0, 4),  Le(b, 4, 4),  Le(b, 8, 4),  Le(b, 12, 2),
                                                  Le(b, 14, 2), Le(b, 16, 4), Le(b, 20, 4), Le(b, 24, 4),
                                                  Le(b, 28, 4), Le(b, 32, 4), Le(b, 36, 4)};
    // The height is 64 for a 32-pixel icon because an icon's header counts the colour rows and the
    // mask rows together. The image size of 512 covers the colour rows alone.
    EXPECT_EQ(header, (std::array<std::uint32_t, 11>{40, 32, 64, 1, 4, 0, 512, 0, 0, 0, 0}));

    // Written as 0xRRGGBB, while the file stores blue, green, red and a zero. Entry 1, 0x800000,
    // is therefore stored as 00 00 80 00.
    const std::uint32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) {
        const std::size_t entry = 40 + i * 4;
        EXPECT_EQ(b[entry + 0], palette[i] & 0xFF) << "blue of palette entry " << i;
        EXPECT_EQ(b[entry + 1], palette[i] >> 8 & 0xFF) << "green of palette entry " << i;
        EXPECT_EQ(b[entry + 2], palette[i] >> 16) << "red of palette entry " << i;
        EXPECT_EQ(b[entry + 3], 0) << "fourth byte of palette entry " << i;
    }

    std::map<int, int> perIndex;
    // The bounds start inverted, so the first opaque pixel sets all four. If no pixel were opaque
    // they would stay at 32, -1, 32, -1.
    int opaque = 0, top = 32, bottom = -1, left = 32, right = -1, colouredUnderMask = 0;
    for (int y = 0; y < 32; ++y) {
        const int storedRow = 31 - y;  // bottom row first
        for (int x = 0; x < 32; ++x) {
            // The pixels start at 40 + 64 = 104 and each byte holds two. The top right pixel, x 31
            // and y 0, is in stored row 31 at 104 + 496 + 15 = 615, the last byte before the mask.
            const std::uint8_t pair = b[104 + storedRow * 16 + x / 2];
            // The left pixel of a pair is in the high half of the byte.
            const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
            // One mask bit per pixel, leftmost in the highest bit, and a set bit means
            // transparent. For x = 10 this tests bit 0x20 of the row's second byte.
            const bool transparent = b[616 + storedRow * 4 + x / 8] & (0x80 >> (x % 8));
            if (transparent) {
                // Colour is combined by XOR with the background where the mask bit is set, so an
                // index other than 0 would tint the background instead of leaving it alone.
                colouredUnderMask += index != 0;
                continue;
            }
            ++opaque;
            ++perIndex[index];
            top = std::min(top, y), bottom = std::max(bottom, y);
            left = std::min(left, x), right = std::max(right, x);
        }
    }
    EXPECT_EQ(opaque, 612);
    EXPECT_EQ(colouredUnderMask, 0) << "transparent pixels must have index 0";
    EXPECT_EQ((std::array<int, 4>{top, bottom, left, right}), (std::array<int, 4>{2, 27, 0, 30}));
    // Keyed by palette index. The counts add up to the 612 opaque pixels above, and an index that
    // is not listed, such as 0, fails the comparison as soon as one opaque pixel uses it.
    const std::map<int, int> expectedCounts = {{12, 343}, {7, 83}, {14, 56}, {4, 52},
                                               {11, 41},  {3, 14}, {8, 12},  {6, 11}};
    EXPECT_EQ(perIndex, expectedCounts);
}

// Builds the manifest from pairs of indent and text. The architecture goes in twice, once for the
// program and once for the common controls dependency, so both follow the one argument.
std::string ExpectedManifest(const std::string& architecture) {
    const std::pair<int, std::string> lines[] = {
        {0, R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"},
        {0, R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)"},
        {0, "<assemblyIdentity"},
        {4, R"(version="1.0.0.0")"},
        {4, "processorArchitecture=\"" + architecture + "\""},
        {4, R"(name="CompanyName.ProductName.Tamarin1")"},
        {4, R"(type="win32")"},
        {0, "/>"},
        {0, "<description>アプリケーションの説明</description>"},
        {0, "<dependency>"},
        {4, "<dependentAssembly>"},
        {8, "<assemblyIdentity"},
        {12, R"(type="win32")"},
        {12, R"(name="Microsoft.Windows.Common-Controls")"},
        {12, R"(version="6.0.0.0")"},
        {12, "processorArchitecture=\"" + architecture + "\""},
        {12, R"(publicKeyToken="6595b64144ccf1df")"},
        {12, R"(language="*")"},
        {8, "/>"},
        {4, "</dependentAssembly>"},
        {0, "</dependency>"},
        {0, "</assembly>"},
    };
    std::string text;
    // Each line, the last one included, ends in CR LF. The pair {4, type="win32"} becomes four
    // spaces, the text and the line end.
    for (const auto& [indent, line] : lines) text += std::string(indent, ' ') + line + "\r\n";
    return text;
}

TEST_P(ExecutableResources, ManifestIsTheExactTextForTheArchitecture) {
    ASSERT_TRUE(image_);
    const pe::Resource* manifest = Find(resources_, 24, Numbered(1));
    ASSERT_NE(manifest, nullptr);
    const std::string text(manifest->data.begin(), manifest->data.end());
    // Compares the whole text, so a byte order mark, a changed indent or a missing final line end
    // also fails.
    EXPECT_EQ(text, ExpectedManifest(GetParam().manifestArchitecture));
}

// python3's XML parser checks well-formedness and decodes the UTF-8 description.
TEST_P(ExecutableResources, ManifestParsesAsXmlWithTheJapaneseDescription) {
    ASSERT_TRUE(image_);
    const pe::Resource* manifest = Find(resources_, 24, Numbered(1));
    ASSERT_NE(manifest, nullptr);
    const std::string path = kBuildRoot + "/artifacts/manifest-" + GetParam().arch + ".xml";
    std::filesystem::create_directories(kBuildRoot + "/artifacts");
    // Binary mode keeps the resource's bytes as they are. The stream is a temporary that closes at
    // the end of this statement, so the file is complete before Python opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(manifest->data.data()),
                                                static_cast<std::streamsize>(manifest->data.size()));
    // PYTHONIOENCODING makes the output UTF-8 whatever the locale. The text nodes are joined
    // because a parser may split them, and any number of descriptions other than one prints that
    // number instead. Sending errors to the same pipe puts a Python traceback into the failure
    // message.
    const std::string command =
        "PYTHONIOENCODING=utf-8 python3 -c \"import sys, xml.dom.minidom as m; "
        "d = m.parse(sys.argv[1]); e = d.getElementsByTagName('description'); "
        "sys.stdout.write(''.join(n.data for n in e[0].childNodes) if len(e) == 1 else 'descriptions: %d' % len(e))\" '" +
        path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::size_t n = fread(buffer, 1, sizeof(buffer), pipe)) output.append(buffer, n);
    // Comes after the loop has read to the end of the output. A status of 0 means that the shell
    // ended normally with exit code 0.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output, "アプリケーションの説明");
}

TEST_P(ExecutableResources, ExportsFormAndUnitEntries) {
    ASSERT_TRUE(image_);
    std::vector<std::string> names = image_->ExportNames();
    // Sorting makes the check independent of the order in the export table. The underscore sorts
    // after the capital U, which is why _Form1 is last in the expected list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Unit1_Finalization", "Unit1_Initialization", "_Form1"}));
}

// Names each instance after its architecture. GoogleTest accepts only letters, digits and
// underscores here, so a new arch value must keep to them.
INSTANTIATE_TEST_SUITE_P(Builds, ExecutableResources, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.arch); });

// The variant for the missing-form test carries everything but TFORM1.
TEST(ExecutableWithoutForm, CarriesTheOtherProgramResourcesOnly) {
    // One plain test covers both targets; FAIL leaves it at once, so a target that cannot be read
    // keeps the following one from being checked.
    for (const Target& target : kTargets) {
        SCOPED_TRACE(ExePath(target, false));
        std::vector<pe::Resource> resources;
        try {
            resources = LoadExe(ExePath(target, false)).Resources();
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        EXPECT_EQ(Find(resources, 10, Named("TFORM1")), nullptr);
        EXPECT_NE(Find(resources, 14, Named("MAINICON")), nullptr);
        EXPECT_NE(Find(resources, 3, Numbered(1)), nullptr);
        EXPECT_NE(Find(resources, 24, Numbered(1)), nullptr);
    }
}

// A damaged file must end in an error that says where, never in a read past the buffer.
TEST(PeImageReader, DamagedFilesFailWithAnError) {
    std::vector<std::uint8_t> original;
    try {
        std::ifstream file(ExePath(kTargets[0]), std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(file), {});
        ASSERT_FALSE(original.empty()) << ExePath(kTargets[0]) << " is missing";
        // The untouched bytes must parse first; otherwise the errors expected below would prove
        // nothing about the damage.
        pe::Image(original).Resources();
    } catch (const std::exception& error) {
        FAIL() << "the undamaged file fails: " << error.what();
    }
    // Takes the low two bytes of the header offset stored at 0x3C. These indexes are in range
    // because the parse above has already read that field.
    const std::size_t peHeader = original[0x3C] | original[0x3D] << 8;
    const std::string tform1Signature = "TPF0";
    const std::size_t formData =
        std::search(original.begin(), original.end(), tform1Signature.begin(), tform1Signature.end()) - original.begin();
    // search returns the end when nothing matches, which would make formData equal to the file
    // size.
    ASSERT_LT(formData, original.size());
    // A marker value is needed because 0 is a real number of bytes to keep, as in the empty file
    // case.
    constexpr std::size_t kWhole = SIZE_MAX;
    struct Damage {
        const char* what;
        std::size_t keepBytes;  // kWhole: not truncated
        std::size_t patchOffset;
        std::uint8_t patchValue;
    };
    // The section table starts after the 24 bytes of signature and file header and the 0xE0 bytes
    // of a PE32 optional header, so 10 more bytes cut its first entry. Byte 0x3F is the highest
    // byte of the header offset; 0x7F there moves the offset to at least 0x7F000000.
    const Damage cases[] = {
        {"empty file", 0, 0, 0},
        {"truncated in the PE header", peHeader + 10, 0, 0},
        {"truncated in the section table", peHeader + 24 + 0xE0 + 10, 0, 0},
        {"truncated inside the form description", formData + 2, 0, 0},
        {"MZ signature broken", kWhole, 0, 'X'},
        {"PE header offset beyond the file", kWhole, 0x3F, 0x7F},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::vector<std::uint8_t> damaged = original;
        if (d.keepBytes != kWhole)
            damaged.resize(d.keepBytes);
        else
            damaged[d.patchOffset] = d.patchValue;
        // All three calls are inside because damage surfaces at different stages: a broken
        // signature in the constructor, a cut form description only when the resources are read.
        // An exception of another type fails the test.
        EXPECT_THROW(
            {
                pe::Image image(damaged);
                image.Resources();
                image.ExportNames();
            },
            std::runtime_error);
    }
}

}  // namespace
