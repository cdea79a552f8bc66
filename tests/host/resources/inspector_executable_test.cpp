// The built inspector, read as a file: a console program of each architecture that
// carries the expected window, exactly as written, and a reader library of its own
// architecture that exports the hook procedure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pe_image.h"

namespace {

// One inspector build; arch names both its directory and its test instance.
struct Build {
    const char* arch;
    std::uint16_t machine;
    bool pe32Plus;
};

const Build kBuilds[] = {{"i686", 0x014C, false}, {"x86_64", 0x8664, true}};

// Finds raw data, type 10, by its text name. The first match wins whatever its language, null
// means none, and the pointer lasts only as long as the vector.
const pe::Resource* RcData(const std::vector<pe::Resource>& all, const std::string& name) {
    for (const pe::Resource& r : all)
        if (r.type.Is(10) && r.name.Is(name)) return &r;
    return nullptr;
}

// Adds no state; it only carries the parameter into the test.
class InspectorExecutable : public ::testing::TestWithParam<Build> {};

TEST_P(InspectorExecutable, IsAConsoleProgramCarryingItsExpectationAndReader) {
    const std::string path = std::string(TAMARIN_BUILD_ROOT) + "/" + GetParam().arch + "/tamarin-inspect.exe";
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: build the Windows trees first";
    const pe::Image image = pe::Image::Load(path);
    EXPECT_EQ(image.Machine(), GetParam().machine);
    EXPECT_EQ(image.IsPe32Plus(), GetParam().pe32Plus);
    EXPECT_EQ(image.Subsystem(), 3) << "the console subsystem";

    const std::vector<pe::Resource> resources = image.Resources();
    const pe::Resource* expected = RcData(resources, "EXPECTED");
    ASSERT_NE(expected, nullptr);
    // Binary mode matters: the resource must match the source file down to its line ends.
    std::ifstream source(TAMARIN_SOURCE_DIR "/inspect/expected.txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty, and an empty resource would then compare
    // as equal.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(std::string(expected->data.begin(), expected->data.end()), written);

    const pe::Resource* reader = RcData(resources, "READER");
    ASSERT_NE(reader, nullptr);
    // The library is itself a complete PE file stored as a resource, so the same reader parses it
    // straight from memory. Its machine must match the parameter just as the outer program's does.
    const pe::Image library(reader->data);
    EXPECT_EQ(library.Machine(), GetParam().machine) << "the reader is loaded into a program of the same architecture";
    // Compares the whole list, so any additional named export fails too.
    EXPECT_EQ(library.ExportNames(), std::vector<std::string>{"ReaderHook"});
}

INSTANTIATE_TEST_SUITE_P(Builds, InspectorExecutable, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.arch); });

}  // namespace
