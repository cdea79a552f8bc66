/*
 * Compares the writer's output with bytes spelled out by hand for integers, identifiers, texts,
 * sets, record heads and collection items, and sends floats and payloads through the decoders to
 * see whether they come back. Table cases use a fresh writer each, so their expected bytes begin
 * with the value itself, without a signature. A round trip shows only that both sides agree, so
 * one float layout and one payload size are also fixed. Input that cannot be encoded must throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "stream/writer.h"
#include "tests/host/stream/walk.h"

namespace {

// Takes values on both sides of each range limit. The tags 2, 3, 4 and 19 are followed by 1, 2, 4
// and 8 bytes, low byte first, in two's complement: -12 is 256 - 12 = F4, and -129 no longer fits
// one byte and becomes 7F FF.
TEST(Writer, IntegersTakeTheSmallestKind) {
    struct Case {
        int64_t value;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {0, Bytes({2, 0})},
        {-12, Bytes({2, 0xF4})},
        {127, Bytes({2, 0x7F})},
        {-128, Bytes({2, 0x80})},
        {128, Bytes({3, 0x80, 0})},
        {-129, Bytes({3, 0x7F, 0xFF})},
        {32767, Bytes({3, 0xFF, 0x7F})},
        {32768, Bytes({4, 0, 0x80, 0, 0})},
        {INT32_MIN, Bytes({4, 0, 0, 0, 0x80})},
        {INT64_C(2147483648), Bytes({19, 0, 0, 0, 0x80, 0, 0, 0, 0})},
        {INT64_C(-2147483649), Bytes({19, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FormWriter w;
        w.WriteInteger(c.value);
        EXPECT_EQ(w.Bytes(), c.bytes);
    }
}

// Also covers the prefix of a record head, F0 plus the flag bits, which is left out when there are
// none. The position is written as an ordinary integer value: 300 needs two bytes and gives 3, 2C,
// 01.
TEST(Writer, IdentifiersAndTexts) {
    struct Case {
        const char* what;
        std::function<void(FormWriter&)> write;
        std::vector<uint8_t> bytes;
    };
    // ASCII text takes tag 6 with a one-byte length up to 255 bytes and tag 12 with a four-byte
    // length beyond. Other text takes the shorter of UTF-8 (tag 20) and UTF-16 (tag 18), and
    // UTF-16 on a tie. Tag 20 counts bytes but tag 18 counts 16-bit units, so 16 bytes of UTF-16
    // have length 8.
    const std::vector<Case> cases = {
        {"False", [](FormWriter& w) { w.WriteIdent("false"); }, Bytes({8})},
        {"True", [](FormWriter& w) { w.WriteIdent("TRUE"); }, Bytes({9})},
        {"nil", [](FormWriter& w) { w.WriteIdent("Nil"); }, Bytes({13})},
        {"Null", [](FormWriter& w) { w.WriteIdent("NULL"); }, Bytes({0})},
        {"other identifier", [](FormWriter& w) { w.WriteIdent("alTop"); }, Bytes({7}) + Short("alTop")},
        {"ASCII text", [](FormWriter& w) { w.WriteText("Form1"); }, Bytes({6}) + Short("Form1")},
        {"ASCII text of 256 bytes", [](FormWriter& w) { w.WriteText(std::string(256, 'x')); },
         Bytes({12, 0, 1, 0, 0}) + Str(std::string(256, 'x'))},
        {"UTF-8 shorter: 13 against 18 bytes", [](FormWriter& w) { w.WriteText("開く(&O)..."); },
         Bytes({20, 13, 0, 0, 0}) + Str("開く(&O)...")},
        {"equally long: 16 and 16 bytes", [](FormWriter& w) { w.WriteText("ファイル(&F)"); },
         Bytes({18, 8, 0, 0, 0, 0xD5, 0x30, 0xA1, 0x30, 0xA4, 0x30, 0xEB, 0x30, '(', 0, '&', 0, 'F', 0, ')', 0})},
        {"UTF-16 shorter", [](FormWriter& w) { w.WriteText("テスト"); },
         Bytes({18, 3, 0, 0, 0, 0xC6, 0x30, 0xB9, 0x30, 0xC8, 0x30})},
        {"empty set", [](FormWriter& w) { w.WriteSet({}); }, Bytes({11, 0})},
        {"no flags: no prefix", [](FormWriter& w) { w.WriteRecordHead({0, false, 0, "TPanel", "P"}); }, Short("TPanel") + Short("P")},
        {"position flag", [](FormWriter& w) { w.WriteRecordHead({0, true, 300, "TPanel", "P"}); },
         Bytes({0xF2, 3, 0x2C, 0x01}) + Short("TPanel") + Short("P")},
        {"ancestor flag", [](FormWriter& w) { w.WriteRecordHead({1, false, 0, "TPanel", ""}); }, Bytes({0xF1}) + Short("TPanel") + Short("")},
        {"collection item with order", [](FormWriter& w) { w.WriteCollectionItemStart(7); }, Bytes({2, 7, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormWriter w;
        c.write(w);
        EXPECT_EQ(w.Bytes(), c.bytes);
    }
    FormWriter w;
    // A class name of 240 bytes would begin with the length byte F0, which falls in the range of
    // the flag prefix, so the limit is lower than for a path.
    EXPECT_THROW(w.WriteRecordHead({0, false, 0, std::string(240, 'T'), "P"}), std::length_error);
    // 256 is the first length that one byte cannot hold.
    EXPECT_THROW(w.WritePropertyPath(std::string(256, 'P')), std::length_error);
}

// Extended has a wider significand and exponent than double, so each of these values must come
// back equal, with no tolerance. That includes 1e-310, which is subnormal as a double, and the
// largest finite double.
TEST(Writer, FloatsAreStoredExactlyAsExtended) {
    for (double v : {38840.9197591782, 1.0, -2.5, 0.0, 1e-310, 1.7976931348623157e308, -0.1}) {
        SCOPED_TRACE(v);
        FormWriter w;
        w.WriteFloat(v);
        // One tag byte and ten bytes of number; an assertion, because the next line reads the
        // first byte.
        ASSERT_EQ(w.Bytes().size(), 11u);
        EXPECT_EQ(w.Bytes()[0], 5);
        FormReader in(w.Bytes().data(), w.Bytes().size());
        EXPECT_EQ(in.ReadFloat(), v);
    }
    // Low byte first: the significand with its explicit leading 1 bit (80 on top), then the
    // exponent 3FFF, which stands for a power of zero.
    EXPECT_EQ(EncodeExtended(1.0), (std::array<uint8_t, 10>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
}

TEST(Writer, PayloadsDecodeToWhatWasEncoded) {
    // Nodes are listed depth first, and parent is an index into this same list: "deep" belongs to
    // node 1, and "test3" goes back to node 0, which therefore counts two children.
    std::vector<TreeNodeData> nodes = {
        {-1, "test1", 0, 0, -1, -1, 0, 2}, {0, "test2", 1, 2, 3, 4, 5, 1}, {1, "deep", 0, 0, -1, -1, 0, 0},
        {0, "test3", 0, 0, -1, -1, 0, 0},  {-1, std::string(300, 'x'), 0, 0, -1, -1, 0, 0},
    };
    std::vector<TreeNodeData> back = DecodeTreeItems(EncodeTreeItems(nodes));
    // Stops the test on a wrong count, as the loop indexes both vectors.
    ASSERT_EQ(back.size(), nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].parent, nodes[i].parent);
        EXPECT_EQ(back[i].text, nodes[i].text.substr(0, 255));  // cut to 255 bytes
        EXPECT_EQ(back[i].imageIndex, nodes[i].imageIndex);
        EXPECT_EQ(back[i].selectedIndex, nodes[i].selectedIndex);
        EXPECT_EQ(back[i].stateIndex, nodes[i].stateIndex);
        EXPECT_EQ(back[i].overlayIndex, nodes[i].overlayIndex);
        EXPECT_EQ(back[i].data, nodes[i].data);
        EXPECT_EQ(back[i].childCount, nodes[i].childCount);
    }
    TreeNodeData a, b, lateChild;
    b.text = "b";
    lateChild.parent = 0;  // a child of the first node after the second top-level node
    // Depth-first order needs a node's children before its next sibling, so this list is refused
    // rather than reordered.
    EXPECT_THROW(EncodeTreeItems({a, b, lateChild}), std::invalid_argument);

    std::vector<ListItemData> items = {{"01", 0, -1, -1, 0, {"test1-1", "test1-2"}, {-1, 3}}, {"02", 1, 2, 3, 4, {"x"}, {}}};
    std::vector<uint8_t> payload = EncodeListItems(items);
    // 8 bytes of header, then for each item 21 bytes besides the characters of its caption, a
    // length byte and text for each sub-item, and at the end 2 bytes of image index for each of
    // the three sub-items: 8 + 39 + 25 + 6 = 78.
    EXPECT_EQ(payload.size(), 8u + (21 + 2 + 8 + 8) + (21 + 2 + 2) + 2 * 3);
    std::vector<ListItemData> list = DecodeListItems(payload);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].subItemImages, (std::vector<int32_t>{-1, 3}));
    EXPECT_EQ(list[1].subItemImages, (std::vector<int32_t>{-1}));  // none given: -1
    EXPECT_EQ(list[1].caption, "02");
    // The second item has a different number in each field, so two swapped fields would be
    // noticed.
    EXPECT_EQ(list[1].stateIndex, 2);
    EXPECT_EQ(list[1].overlayIndex, 3);
    EXPECT_EQ(list[1].data, 4);
}

}  // namespace
