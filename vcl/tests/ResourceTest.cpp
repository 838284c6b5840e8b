// The resources the build embeds: each file's bytes exactly, whatever they are, with a zero byte
// after them, under the name it was given.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "vcl/Resources.h"

TEST(Resources, HoldEachFileByteForByte) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"TProbeForm", "forms/TProbeForm.form"},
        {"AllBytes", "forms/all bytes.bin"},  // every byte value, zero included, and a blank in the path
        {"Empty", "forms/empty.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ifstream in(std::filesystem::path(VCL_TESTS_DIR) / c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const vcl::Resource* resource = vcl::FindResource(c.name);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(std::string(resource->file), std::string("vcl/tests/") + c.file);
        ASSERT_EQ(resource->size, bytes.size());
        EXPECT_EQ(std::memcmp(resource->data, bytes.data(), bytes.size()), 0);
        EXPECT_EQ(resource->data[resource->size], 0);
    }
    EXPECT_EQ(vcl::FindResource("TProbe"), nullptr);
}
