/*
 * Checks the form reader and the tree and list payload decoders on byte sequences built by hand.
 * Small helpers assemble signatures, records, values and payloads, and the tests either read them
 * back with typed calls or expect a StreamError. The malformed table pairs each input with the
 * fault it must raise, and a second table requires that a failed read leaves the position where it
 * was. The reader tests depend on call order: signature, record head, then path and value in turn,
 * with a list end read for each closing zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "stream/error.h"
#include "stream/payloads.h"
#include "stream/reader.h"
#include "tests/host/stream/walk.h"

namespace {

// Str gives the bare characters while Short puts a length byte in front. The signature has no
// length, so it has to be built with Str.
const std::vector<uint8_t> kSig = Str("TPF0");

// A root record "TForm1"/"Form1" holding one property entry with the given value bytes.
std::vector<uint8_t> FormWithValue(const std::string& path, const std::vector<uint8_t>& value) {
    // The two zeros close the record's property list and its list of children. The cut cases count
    // them too when they drop bytes from the end.
    return kSig + Short("TForm1") + Short("Form1") + Short(path) + value + Bytes({0, 0});
}

// The record of SpeedButton1 as stored: 80 bytes.
const std::vector<uint8_t> kSpeedButton =
    Short("TSpeedButton") + Short("SpeedButton1") + Short("Left") + Bytes({2, 0x58}) + Short("Top") +
    Bytes({3, 0xB8, 0}) + Short("Width") + Bytes({2, 0x61}) + Short("Height") + Bytes({2, 0x16}) + Short("Caption") +
    Bytes({6}) + Short("SpeedButton") + Bytes({0, 0});

// Little-endian, lowest byte first. The value becomes unsigned before it is shifted so that
// negative numbers split cleanly: -1 gives FF FF FF FF.
std::vector<uint8_t> Le32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    return Bytes({static_cast<int>(u & 0xFF), static_cast<int>(u >> 8 & 0xFF), static_cast<int>(u >> 16 & 0xFF),
                  static_cast<int>(u >> 24)});
}

// Builds one tree node; its children must follow as further nodes. The stated size is 25 plus the
// text length, four less than the bytes written: "test1" states 30 and takes 34, seven numbers of
// four bytes, a length byte and five letters. A size of zero or more replaces the computed one,
// for records that misstate it.
std::vector<uint8_t> TreeNode(const std::string& text, int32_t children, int32_t size = -1) {
    return Le32(size < 0 ? 25 + static_cast<int32_t>(text.size()) : size) + Le32(0) + Le32(0) + Le32(-1) + Le32(-1) +
           Le32(0) + Le32(children) + Short(text);
}

// Builds one list item: five four-byte numbers, the fourth being the sub-item count, then the
// caption and the sub-item texts, each with a length byte. "01" without sub-items takes 20 + 3 =
// 23 bytes.
std::vector<uint8_t> ListItem(const std::string& caption, const std::vector<std::string>& subs) {
    std::vector<uint8_t> out = Le32(0) + Le32(-1) + Le32(-1) + Le32(static_cast<int32_t>(subs.size())) + Le32(0) + Short(caption);
    for (const std::string& s : subs) out = out + Short(s);
    return out;
}

// An item record that claims sub-items but holds no texts.
std::vector<uint8_t> ListItemClaiming(const std::string& caption, int32_t subCount) {
    // ListItem derives the count from the texts it is given, so it cannot build this mismatch.
    return Le32(0) + Le32(-1) + Le32(-1) + Le32(subCount) + Le32(0) + Short(caption);
}

// Wraps item records in the size and count fields. The size includes these eight bytes, so one
// 23-byte item gives 31. count is not checked against the records, and a statedSize of zero or
// more is written as it stands; the malformed cases use both.
std::vector<uint8_t> ListPayload(const std::vector<uint8_t>& records, int32_t count, int32_t statedSize = -1) {
    int32_t size = statedSize >= 0 ? statedSize : 8 + static_cast<int32_t>(records.size());
    return Le32(size) + Le32(count) + records;
}

// Tag 10, a four-byte byte count, then the payload itself.
std::vector<uint8_t> BinaryValue(const std::vector<uint8_t>& payload) {
    return Bytes({10}) + Le32(static_cast<int32_t>(payload.size())) + payload;
}

// Reads up to the first property's value and hands its payload to the tree decoder. The outer form
// is well formed in these cases, so the error comes from the payload.
void DecodeTreeFromForm(const std::vector<uint8_t>& bytes) {
    FormReader in(bytes.data(), bytes.size());
    in.ReadSignature();
    in.ReadRecordHead();
    in.ReadPropertyPath();
    DecodeTreeItems(in.ReadBinary());
}

// The same route for list data: the calls before ReadBinary only bring the reader to the value and
// must keep this order.
void DecodeListFromForm(const std::vector<uint8_t>& bytes) {
    FormReader in(bytes.data(), bytes.size());
    in.ReadSignature();
    in.ReadRecordHead();
    in.ReadPropertyPath();
    DecodeListItems(in.ReadBinary());
}

// A value read with one typed call right after the signature.
std::function<void(const std::vector<uint8_t>&)> Typed(std::function<void(FormReader&)> read) {
    // The returned function keeps its own copy of read, so it stays usable in the table after the
    // argument is gone. The reader starts at the first byte, which means read itself has to take
    // the signature, the record head and the path before the call under test.
    return [read](const std::vector<uint8_t>& bytes) {
        FormReader in(bytes.data(), bytes.size());
        read(in);
    };
}

// A row that gives three fields is read as a whole form. Rows about typed calls or payloads name
// their own reader, since a plain walk has no reason to object to a text where a caller wants an
// integer.
struct Malformed {
    const char* what;
    std::vector<uint8_t> bytes;
    StreamFault fault;
    std::function<void(const std::vector<uint8_t>&)> read = ReadWholeForm;
};

// Drops bytes from the end; drop must not be more than the size. For a value in FormWithValue the
// two closing zeros go first: 02 05 00 00 less three bytes leaves the tag 02 without its number.
std::vector<uint8_t> Truncated(const std::vector<uint8_t>& bytes, size_t drop) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<long>(drop));
}

TEST(ReaderMalformed, EachFaultRaisesItsExactError) {
    // One top-level node with one child. The cases that use it state more top-level nodes than
    // that, so decoding runs out of records after the child.
    const std::vector<uint8_t> goodTree = TreeNode("test1", 1) + TreeNode("test2", 0);
    // Malformed stands for data that ends early or counts that do not fit, InvalidValue for a
    // wrong tag, and NotAForm for a complete but different signature. Some rows add spare bytes so
    // that only one rule is broken: the item of 25 bytes needs a size of 33, states 30, and still
    // has all its bytes present. The WString count 0x40000000 doubles to 0x80000000 bytes, which
    // no longer fits a signed 32-bit number.
    const std::vector<Malformed> cases = {
        {"signature other than TPF0", Str("TPF1") + kSpeedButton, StreamFault::NotAForm},
        {"signature cut short", Str("TP"), StreamFault::Malformed},
        {"empty stream", {}, StreamFault::Malformed},
        {"record head: class name cut", kSig + Bytes({12}) + Str("TSpee"), StreamFault::Malformed},
        {"record head: component name missing", kSig + Short("TPanel"), StreamFault::Malformed},
        {"record head: position flag without its integer", kSig + Bytes({0xF2}), StreamFault::Malformed},
        {"record head: position flag with a text value", kSig + Bytes({0xF2, 6, 0}) + Short("TPanel") + Short(""), StreamFault::InvalidValue},
        {"record: end of properties missing", kSig + Short("TPanel") + Short("P"), StreamFault::Malformed},
        {"record: end of children missing", kSig + Short("TPanel") + Short("P") + Bytes({0}), StreamFault::Malformed},
        {"record: a child cut inside", Truncated(kSig + Short("TForm1") + Short("Form1") + Bytes({0}) + kSpeedButton + Bytes({0}), 10), StreamFault::Malformed},
        {"property path cut", kSig + Short("TForm1") + Short("Form1") + Bytes({4}) + Str("Le"), StreamFault::Malformed},
        {"value missing after the path", kSig + Short("TForm1") + Short("Form1") + Short("Left"), StreamFault::Malformed},
        {"tag above 20", FormWithValue("Left", Bytes({21})), StreamFault::InvalidValue},
        {"tag 0xFF", FormWithValue("Left", Bytes({0xFF})), StreamFault::InvalidValue},
        {"Int8 cut", Truncated(FormWithValue("Left", Bytes({2, 5})), 3), StreamFault::Malformed},
        {"Int16 cut", Truncated(FormWithValue("Left", Bytes({3, 5, 0})), 3), StreamFault::Malformed},
        {"Int32 cut", Truncated(FormWithValue("Left", Bytes({4, 5, 0, 0, 0})), 4), StreamFault::Malformed},
        {"Int64 cut", Truncated(FormWithValue("Left", Bytes({19, 1, 2, 3, 4, 5, 6, 7, 8})), 5), StreamFault::Malformed},
        {"Extended cut", Truncated(FormWithValue("Date", Bytes({5, 0x99, 0x90, 0x66, 0x56, 0x75, 0xEB, 0xB8, 0x97, 0x0E, 0x40})), 4), StreamFault::Malformed},
        {"Single cut", Truncated(FormWithValue("X", Bytes({15, 0, 0, 0x80, 0x3F})), 4), StreamFault::Malformed},
        {"Currency cut", Truncated(FormWithValue("X", Bytes({16, 1, 2, 3, 4, 5, 6, 7, 8})), 5), StreamFault::Malformed},
        {"Date cut", Truncated(FormWithValue("X", Bytes({17, 1, 2, 3, 4, 5, 6, 7, 8})), 5), StreamFault::Malformed},
        {"String cut", Truncated(FormWithValue("Caption", Bytes({6}) + Short("Form1")), 5), StreamFault::Malformed},
        {"Ident cut", Truncated(FormWithValue("Color", Bytes({7}) + Short("clBtnFace")), 5), StreamFault::Malformed},
        {"Binary count cut", kSig + Short("TForm1") + Short("Form1") + Short("Data") + Bytes({10, 1, 0}), StreamFault::Malformed},
        {"Binary bytes cut", Truncated(FormWithValue("Data", BinaryValue(Str("abcdef"))), 5), StreamFault::Malformed},
        {"Binary count negative", FormWithValue("Data", Bytes({10}) + Le32(-1)), StreamFault::Malformed},
        {"Binary count beyond the data", FormWithValue("Data", Bytes({10}) + Le32(0x7FFFFFFF) + Str("ab")), StreamFault::Malformed},
        {"LString cut", Truncated(FormWithValue("Text", Bytes({12}) + Le32(4) + Str("abcd")), 4), StreamFault::Malformed},
        {"WString cut", Truncated(FormWithValue("Text", Bytes({18}) + Le32(2) + Bytes({0x46, 0, 0x6F, 0})), 3), StreamFault::Malformed},
        {"WString count beyond the data", FormWithValue("Text", Bytes({18}) + Le32(0x40000000) + Bytes({0x46, 0})), StreamFault::Malformed},
        {"UTF8String cut", Truncated(FormWithValue("Text", Bytes({20}) + Le32(3) + Bytes({0xE9, 0x96, 0x8B})), 4), StreamFault::Malformed},
        {"Set member cut", Truncated(FormWithValue("Font.Style", Bytes({11}) + Short("fsBold") + Bytes({0})), 5), StreamFault::Malformed},
        {"Set without its closing zero", Truncated(FormWithValue("Font.Style", Bytes({11}) + Short("fsBold") + Bytes({0})), 3), StreamFault::Malformed},
        {"List without its end", Truncated(FormWithValue("Lines.Strings", Bytes({1, 6}) + Short("Memo1") + Bytes({0})), 3), StreamFault::Malformed},
        {"List element cut", Truncated(FormWithValue("Lines.Strings", Bytes({1, 6}) + Short("Memo1") + Bytes({0})), 5), StreamFault::Malformed},
        {"Collection item without 0x01", FormWithValue("Columns", Bytes({14, 7}) + Short("a") + Bytes({0})), StreamFault::InvalidValue},
        {"Collection item's order value cut", Truncated(FormWithValue("Columns", Bytes({14, 3, 1, 0, 1, 0, 0})), 5), StreamFault::Malformed},
        {"Collection item property cut", Truncated(FormWithValue("Columns", Bytes({14, 1}) + Short("Caption") + Bytes({6}) + Short("a") + Bytes({0, 0})), 5), StreamFault::Malformed},
        {"Collection without its end", Truncated(FormWithValue("Columns", Bytes({14, 1, 0, 0})), 3), StreamFault::Malformed},
        {"typed read: integer given a text", FormWithValue("Left", Bytes({6, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadInteger(); })},
        {"typed read: text given an integer", FormWithValue("Caption", Bytes({2, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadText(); })},
        {"typed read: identifier given a text", FormWithValue("Color", Bytes({6, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadIdent(); })},
        {"typed read: float given an identifier", FormWithValue("Date", Bytes({7, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadFloat(); })},
        {"typed read: Int64 given an Extended", FormWithValue("X", Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadInt64(); })},
        {"typed read: list opening missing", FormWithValue("Lines.Strings", Bytes({6, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadListStart(); })},
        {"typed read: set given a list", FormWithValue("Font.Style", Bytes({1, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadSet(); })},
        {"typed read: collection given a list", FormWithValue("Columns", Bytes({1, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadCollectionStart(); })},
        {"typed read: binary given a text", FormWithValue("Data", Bytes({6, 0})),
         StreamFault::InvalidValue, Typed([](FormReader& r) { r.ReadSignature(); r.ReadRecordHead(); r.ReadPropertyPath(); r.ReadBinary(); })},
        {"tree payload: top-level count cut", FormWithValue("Items.Data", BinaryValue(Bytes({2, 0}))), StreamFault::Malformed, DecodeTreeFromForm},
        {"tree payload: node record cut", FormWithValue("Items.Data", BinaryValue(Truncated(Le32(1) + TreeNode("test1", 0), 3))), StreamFault::Malformed, DecodeTreeFromForm},
        {"tree payload: child record missing", FormWithValue("Items.Data", BinaryValue(Le32(1) + TreeNode("test1", 2) + TreeNode("test2", 0))), StreamFault::Malformed, DecodeTreeFromForm},
        {"tree payload: second top-level node missing", FormWithValue("Items.Data", BinaryValue(Le32(2) + goodTree)), StreamFault::Malformed, DecodeTreeFromForm},
        {"tree payload: record size above 280", FormWithValue("Items.Data", BinaryValue(Le32(1) + TreeNode("test1", 0, 281) + std::vector<uint8_t>(300, 0))), StreamFault::Malformed, DecodeTreeFromForm},
        {"tree payload: record size below 25", FormWithValue("Items.Data", BinaryValue(Le32(1) + TreeNode("test1", 0, 24))), StreamFault::Malformed, DecodeTreeFromForm},
        {"tree payload: record size disagrees with the text", FormWithValue("Items.Data", BinaryValue(Le32(1) + TreeNode("test1", 0, 31) + Bytes({0}))), StreamFault::Malformed, DecodeTreeFromForm},
        {"tree payload: huge top-level count", FormWithValue("Items.Data", BinaryValue(Le32(0x7FFFFFFF) + goodTree)), StreamFault::Malformed, DecodeTreeFromForm},
        {"list payload: shorter than its size field", FormWithValue("Items.Data", BinaryValue(Bytes({8, 0}))), StreamFault::Malformed, DecodeListFromForm},
        {"list payload: size below 8", FormWithValue("Items.Data", BinaryValue(Le32(7) + Le32(0))), StreamFault::Malformed, DecodeListFromForm},
        {"list payload: size beyond the payload", FormWithValue("Items.Data", BinaryValue(ListPayload(ListItem("01", {}), 1, 40))), StreamFault::Malformed, DecodeListFromForm},
        {"list payload: item record beyond the size", FormWithValue("Items.Data", BinaryValue(ListPayload(ListItem("01", {"a"}), 1, 30) + Bytes({0, 0, 0, 0, 0}))), StreamFault::Malformed, DecodeListFromForm},
        {"list payload: item count beyond the records", FormWithValue("Items.Data", BinaryValue(ListPayload(ListItem("01", {}), 2))), StreamFault::Malformed, DecodeListFromForm},
        {"list payload: sub-item count beyond the records", FormWithValue("Items.Data", BinaryValue(ListPayload(ListItemClaiming("01", 127), 1))), StreamFault::Malformed, DecodeListFromForm},
        {"list payload: image block short by one value", FormWithValue("Items.Data", BinaryValue(ListPayload(ListItem("01", {"a", "b"}) + Bytes({0xFF, 0xFF, 0xFF}), 1))), StreamFault::Malformed, DecodeListFromForm},
    };
    // Each row runs under its own trace, so a failure names the case and the remaining rows still
    // run.
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.read(c.bytes);
            // Reached only when the read returned normally. The failure is recorded without
            // leaving the loop.
            ADD_FAILURE() << "no error";
        } catch (const StreamError& e) {
            // Only StreamError is caught. An exception of another type, say from a huge
            // allocation, leaves the loop and fails the test.
            EXPECT_EQ(e.Fault(), c.fault);
        }
    }
}

// A read either completes or has no effect on the position, so a caller can catch the error and
// still know where the faulty value starts.
TEST(ReaderMalformed, AFailedReadLeavesThePositionAlone) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::function<void(FormReader&)> read;
    };
    // Most of these inputs fail after some bytes were accepted. The list case opens three lists,
    // reads the value 5 and closes two of them; the collection case reads an order value and then
    // finds 7 where the item's 1 belongs.
    const std::vector<Case> cases = {
        {"Int32 cut", Bytes({4, 1, 2}), [](FormReader& r) { r.ReadInteger(); }},
        {"wrong tag", Bytes({6, 0}), [](FormReader& r) { r.ReadInteger(); }},
        {"record head cut in the name", Short("TPanel") + Bytes({3}) + Str("P"), [](FormReader& r) { r.ReadRecordHead(); }},
        {"set cut", Bytes({11}) + Short("a"), [](FormReader& r) { r.ReadSet(); }},
        {"skip of a list cut deep inside", Bytes({1, 1, 1, 2, 5, 0, 0}), [](FormReader& r) { r.SkipValue(); }},
        {"collection item without 0x01", Bytes({2, 5, 7}), [](FormReader& r) { r.ReadCollectionItemStart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormReader in(c.bytes.data(), c.bytes.size());
        EXPECT_THROW(c.read(in), StreamError);
        // The reader began at 0, so any other position means that part of the failed value was
        // consumed.
        EXPECT_EQ(in.Position(), 0u);
    }
}

TEST(Reader, ReadsTheSpeedButtonRecord) {
    std::vector<uint8_t> bytes = kSig + kSpeedButton;
    // The size is checked first because the later position check is only meaningful if the sample
    // is the complete record.
    ASSERT_EQ(kSpeedButton.size(), 80u);
    FormReader in(bytes.data(), bytes.size());
    in.ReadSignature();
    RecordHead head = in.ReadRecordHead();
    EXPECT_EQ(head.className, "TSpeedButton");
    EXPECT_EQ(head.name, "SpeedButton1");
    EXPECT_FALSE(head.hasPosition);
    std::vector<std::pair<std::string, int32_t>> ints;
    // NextValue looks at the coming byte without consuming it. Where a path is due that byte is
    // the path's length, so a zero, which reads as Null, can only be the end of the properties.
    while (in.NextValue() != ValueKind::Null) {
        std::string path = in.ReadPropertyPath();
        if (in.NextValue() == ValueKind::String) {
            EXPECT_EQ(path, "Caption");
            EXPECT_EQ(in.ReadText().ansi, "SpeedButton");
        } else {
            ints.emplace_back(path, in.ReadInteger());
        }
    }
    // The bytes are hexadecimal and little-endian: 58 is 88, B8 00 is 184, 61 is 97 and 16 is 22.
    // The vector also fixes the stored order.
    EXPECT_EQ(ints, (std::vector<std::pair<std::string, int32_t>>{{"Left", 88}, {"Top", 184}, {"Width", 97}, {"Height", 22}}));
    // The first zero closes the properties. The next one closes an empty list of children, and
    // only then is the record finished.
    in.ReadListEnd();
    EXPECT_TRUE(in.EndOfList());
    in.ReadListEnd();
    EXPECT_EQ(in.Position(), bytes.size());
}

TEST(Reader, FlagsPrefix) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t flags;
        bool hasPosition;
        int32_t position;
    };
    // A byte of 0xF0 or more before the class name holds flags in its low four bits. The bit worth
    // 2 announces a position, stored as an ordinary tagged integer: 03 2C 01 is 0x012C, or 300,
    // and 02 FF is -1. 0xF6 sets that bit and the one worth 4.
    const std::vector<Case> cases = {
        {Bytes({0xF0}) + Short("TPanel") + Short("P"), 0, false, 0},   // no flag set: accepted and ignored
        {Bytes({0xF1}) + Short("TPanel") + Short("P"), 1, false, 0},
        {Bytes({0xF2, 3, 0x2C, 0x01}) + Short("TPanel") + Short("P"), 2, true, 300},
        {Bytes({0xF6, 2, 0xFF}) + Short("TPanel") + Short(""), 6, true, -1},
    };
    for (const Case& c : cases) {
        FormReader in(c.bytes.data(), c.bytes.size());
        RecordHead head = in.ReadRecordHead();
        EXPECT_EQ(head.flags, c.flags);
        EXPECT_EQ(head.hasPosition, c.hasPosition);
        // The position is 0 when none is stored, so hasPosition is needed to tell that from a
        // stored 0.
        EXPECT_EQ(head.position, c.position);
        EXPECT_EQ(head.className, "TPanel");
        // Shows that the optional prefix and both names were consumed, including the empty name's
        // length byte.
        EXPECT_EQ(in.Position(), c.bytes.size());
    }
}

TEST(Reader, IntegersAreSignExtendedWhateverTheirKind) {
    struct Case {
        std::vector<uint8_t> bytes;
        int64_t value;
    };
    // The sign comes from the top bit of the stored width: F4 is 244 - 256 = -12, while 5A 40 is
    // 0x405A = 16474 and stays positive.
    const std::vector<Case> cases = {
        {Bytes({2, 0xF4}), -12},                       // Font.Height as stored
        {Bytes({2, 0x7F}), 127},
        {Bytes({3, 0x5A, 0x40}), 16474},               // ShortCut Ctrl+Z arrives through Int16
        {Bytes({3, 0x00, 0x80}), -32768},
        {Bytes({4, 5, 0, 0, 0}), 5},                   // Int32 where Int8 would do
        {Bytes({4, 0, 0, 0, 0x80}), INT32_MIN},
    };
    for (const Case& c : cases) {
        FormReader in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(in.ReadInteger(), c.value);
        // Each typed call gets a fresh reader because a successful read moves past the value.
        // ReadFloat is among them since it accepts integer kinds too.
        FormReader again(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(again.ReadInt64(), c.value);
        FormReader asFloat(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(asFloat.ReadFloat(), static_cast<double>(c.value));
    }
    // Both halves of this Int64 are non-zero, so losing or swapping one shows. The low half is 0
    // and the high half 0x80000001, which also makes the number negative.
    std::vector<uint8_t> big = Bytes({19, 0, 0, 0, 0, 1, 0, 0, 0x80});
    FormReader in(big.data(), big.size());
    EXPECT_EQ(in.ReadInt64(), static_cast<int64_t>(0x8000000100000000ull));
}

TEST(Reader, FloatKinds) {
    struct Case {
        std::vector<uint8_t> bytes;
        double value;
    };
    // An Extended has an eight-byte mantissa with its leading 1 stored, then two bytes of sign and
    // exponent, biased by 16383. For -2.5 the mantissa A0... is 1.25, and 0xC000 is the sign with
    // exponent 16384 - 16383 = 1, so -1.25 x 2.
    const std::vector<Case> cases = {
        {Bytes({5, 0x99, 0x90, 0x66, 0x56, 0x75, 0xEB, 0xB8, 0x97, 0x0E, 0x40}), 38840.9197591782},
        {Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}), 1.0},
        {Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}), -2.5},
        {Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0.0},
        {Bytes({15, 0, 0, 0xC0, 0x3F}), 1.5},
        {Bytes({16, 0x50, 0xC3, 0, 0, 0, 0, 0, 0}), 5.0},  // 50000 / 10000
        {Bytes({17, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), 1.5},
    };
    for (const Case& c : cases) {
        FormReader in(c.bytes.data(), c.bytes.size());
        // The tolerance allows for rounding when the wider Extended becomes a double, and for the
        // first row's expected value being written with ten decimals.
        EXPECT_NEAR(in.ReadFloat(), c.value, 1e-10);
        EXPECT_EQ(in.Position(), c.bytes.size());
    }
    // DecodeExtended takes the ten data bytes without the tag. In both arrays the exponent is all
    // ones; a mantissa with nothing but its leading bit set means infinity, and a further bit
    // makes it a NaN.
    const uint8_t infinity[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
    EXPECT_TRUE(std::isinf(DecodeExtended(infinity)));
    const uint8_t nan[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
    EXPECT_TRUE(std::isnan(DecodeExtended(nan)));
}

TEST(Reader, IdentifiersTextsSetsAndBinary) {
    struct IdentCase {
        std::vector<uint8_t> bytes;
        std::string ident;
    };
    // Only tag 7 is followed by a name. The other four tags are complete values, and ReadIdent
    // supplies the name for them.
    for (const IdentCase& c : std::vector<IdentCase>{{Bytes({7}) + Short("clBtnFace"), "clBtnFace"},
                                                     {Bytes({8}), "False"}, {Bytes({9}), "True"},
                                                     {Bytes({0}), "Null"}, {Bytes({13}), "nil"}}) {
        FormReader in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(in.ReadIdent(), c.ident);
    }

    // The four text kinds count differently. Tag 6 has a one-byte length and tag 12 a four-byte
    // one; tag 18 counts UTF-16 units, so 3 means six bytes; tag 20 counts UTF-8 bytes, so 3 is a
    // single character here.
    std::vector<uint8_t> texts = Bytes({6}) + Short("Form1") + Bytes({12}) + Le32(3) + Str("abc") + Bytes({18}) + Le32(3) +
                                 Bytes({0xC6, 0x30, 0xB9, 0x30, 0xC8, 0x30}) + Bytes({20}) + Le32(3) + Bytes({0xE9, 0x96, 0x8B});
    FormReader in(texts.data(), texts.size());
    // Declarators in one declaration are initialised from left to right, so the four reads follow
    // the stored order. As arguments of one function call they would have no fixed order.
    StoredText a = in.ReadText(), b = in.ReadText(), c = in.ReadText(), d = in.ReadText();
    // wide tells which member holds the text: ansi for tags 6 and 12, utf16 for tags 18 and 20.
    // UTF-8 is converted on reading.
    EXPECT_FALSE(a.wide);
    EXPECT_EQ(a.ansi, "Form1");
    EXPECT_EQ(b.ansi, "abc");
    EXPECT_TRUE(c.wide);
    EXPECT_EQ(c.utf16, u"テスト");
    EXPECT_TRUE(d.wide);
    EXPECT_EQ(d.utf16, u"開");

    // An empty set, a set of two, a binary of two bytes and an empty binary, one after the other.
    // An empty value that consumed too much or too little would upset the reads after it.
    std::vector<uint8_t> sets = Bytes({11, 0}) + Bytes({11}) + Short("fsBold") + Short("fsItalic") + Bytes({0}) + BinaryValue(Str("xy")) +
                                BinaryValue({});
    FormReader s(sets.data(), sets.size());
    EXPECT_TRUE(s.ReadSet().empty());  // Font.Style = []
    EXPECT_EQ(s.ReadSet(), (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_EQ(s.ReadBinary(), Str("xy"));
    EXPECT_TRUE(s.ReadBinary().empty());
    EXPECT_EQ(s.Position(), sets.size());
}

TEST(Reader, CollectionsAndEmptyRecords) {
    // Columns = two items, the second with an order value; then Panels = the empty collection.
    std::vector<uint8_t> bytes = kSig + Short("TForm1") + Short("Form1") + Short("Columns") + Bytes({14, 1}) + Short("Caption") +
                                 Bytes({6}) + Short("a") + Bytes({0, 2, 7, 1}) + Short("Width") + Bytes({2, 80, 0, 0}) +
                                 Short("Panels") + Bytes({14, 0}) + Bytes({0}) + Short("TTabSheet") + Short("") + Bytes({0, 0, 0});
    // The reads below spell out the nesting of this form. Each collection item, each collection,
    // each property list and each list of children ends with its own zero and needs its own
    // ReadListEnd.
    FormReader in(bytes.data(), bytes.size());
    in.ReadSignature();
    in.ReadRecordHead();
    EXPECT_EQ(in.ReadPropertyPath(), "Columns");
    in.ReadCollectionStart();
    in.ReadCollectionItemStart();
    EXPECT_EQ(in.ReadPropertyPath(), "Caption");
    EXPECT_EQ(in.ReadText().ansi, "a");
    in.ReadListEnd();
    in.ReadCollectionItemStart();  // order value 7 read and discarded
    EXPECT_EQ(in.ReadPropertyPath(), "Width");
    EXPECT_EQ(in.ReadInteger(), 80);
    // This ends the second item only. The zero that follows belongs to the collection, which
    // EndOfList confirms before it is consumed.
    in.ReadListEnd();
    EXPECT_TRUE(in.EndOfList());
    in.ReadListEnd();
    EXPECT_EQ(in.ReadPropertyPath(), "Panels");
    in.ReadCollectionStart();
    EXPECT_TRUE(in.EndOfList());  // 0E 00: no item
    // Two ends in a row: the empty Panels collection, then the form's own properties. After them
    // the child records begin.
    in.ReadListEnd();
    in.ReadListEnd();
    RecordHead sheet = in.ReadRecordHead();  // a record without properties, unnamed
    EXPECT_EQ(sheet.name, "");
    EXPECT_TRUE(in.EndOfList());
    // The last three zeros close the sheet's properties, the sheet's children and the form's
    // children.
    in.ReadListEnd();
    in.ReadListEnd();
    in.ReadListEnd();
    EXPECT_EQ(in.Position(), bytes.size());

    // The whole form skips in one call per value as well.
    FormReader skip(bytes.data(), bytes.size());
    skip.ReadSignature();
    skip.ReadRecordHead();
    skip.ReadPropertyPath();
    // Skips the complete Columns value, with items, order value and closing zeros. Had it stopped
    // at an inner zero, the next path read would not be Panels.
    skip.SkipValue();
    EXPECT_EQ(skip.ReadPropertyPath(), "Panels");
    skip.SkipValue();
    // The zero here ends the form's properties, so the skip of an empty collection took exactly
    // its two bytes.
    EXPECT_TRUE(skip.EndOfList());
}

// Nesting depth is set by the input, so a skip that called itself for each level would exhaust the
// stack on data like this. The depth must stay large enough for that to show.
TEST(Reader, SkipValueWalksDeepNestingWithoutRecursion) {
    const size_t depth = 1 << 20;
    // Each byte with value 1 opens another list, so the input is 1,048,576 levels deep and ends
    // inside the innermost one.
    std::vector<uint8_t> openOnly(depth, 1);  // 1 MB of list tags that never close
    FormReader cut(openOnly.data(), openOnly.size());
    EXPECT_THROW(cut.SkipValue(), StreamError);
    EXPECT_EQ(cut.Position(), 0u);

    // Lists and collection items nested alternately, each closed properly, then one more value.
    std::vector<uint8_t> nested;
    // Each round opens a collection, an item, the property "X" and a list as its value; the next
    // round's collection is the first element of that list. That makes 131,072 rounds, with the
    // integer 42 at the centre.
    for (size_t i = 0; i < depth / 8; ++i) nested.insert(nested.end(), {14, 1, 1, 'X', 1});
    nested.push_back(2);
    nested.push_back(42);
    for (size_t i = 0; i < depth / 8; ++i) nested.insert(nested.end(), {0, 0, 0});  // list, item, collection
    // A value after the nested one shows that the skip stops exactly at the last closing zero and
    // leaves this tag for ReadIdent.
    nested.push_back(9);
    FormReader in(nested.data(), nested.size());
    in.SkipValue();
    EXPECT_EQ(in.Position(), nested.size() - 1);
    EXPECT_EQ(in.ReadIdent(), "True");
}

TEST(Payloads, TreeItems) {
    // Nodes are stored parent first. test1 claims the two records after it, test4 is then the
    // second top-level node and claims test5, which gives the parents -1, 0, 0, -1 and 3.
    std::vector<uint8_t> payload = Le32(2) + TreeNode("test1", 2) + TreeNode("test2", 0) + TreeNode("test3", 0) +
                                   TreeNode("test4", 1) + TreeNode("test5", -3);  // a negative child count counts as none
    std::vector<TreeNodeData> nodes = DecodeTreeItems(payload);
    // Indexing nodes[4] below needs all five entries, so a wrong count ends the test.
    ASSERT_EQ(nodes.size(), 5u);
    std::vector<int> parents;
    for (const TreeNodeData& n : nodes) parents.push_back(n.parent);
    EXPECT_EQ(parents, (std::vector<int>{-1, 0, 0, -1, 3}));
    EXPECT_EQ(nodes[4].text, "test5");
    // The stored number is kept as it was read; it is only treated as zero when children are
    // looked for.
    EXPECT_EQ(nodes[4].childCount, -3);
    EXPECT_EQ(nodes[0].stateIndex, -1);
    EXPECT_EQ(nodes[0].overlayIndex, -1);

    // A top-level count of zero or less gives an empty result without an error, and the node
    // record behind it is not read. INT32_MIN is included because negating it would overflow.
    for (int32_t count : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(DecodeTreeItems(Le32(count) + TreeNode("ignored", 0)).empty());
    }
}

TEST(Payloads, ListItemsWithAndWithoutTheImageBlock) {
    std::vector<uint8_t> records = ListItem("01", {"test1-1", "test1-2"}) + ListItem("02", {"x"});
    // The two records take 39 and 25 bytes, so the stated size is 8 + 64 = 72. The sixteen
    // characters after that must be left alone: read as an image block, they would replace the -1
    // that each sub-item gets when no block is stored.
    std::vector<ListItemData> without = DecodeListItems(ListPayload(records, 2) + Str("ignored beyond S"));
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(without[0].caption, "01");
    EXPECT_EQ(without[0].subItems, (std::vector<std::string>{"test1-1", "test1-2"}));
    EXPECT_EQ(without[0].subItemImages, (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(without[1].subItemImages, (std::vector<int32_t>{-1}));

    // The optional block follows the last item and has one signed 16-bit number per sub-item,
    // running across the items: 5 and -1 go to the first item's two, -2 to the second item's one.
    // These six bytes count towards the stated size, which is now 78.
    std::vector<ListItemData> with = DecodeListItems(ListPayload(records + Bytes({5, 0, 0xFF, 0xFF, 0xFE, 0xFF}), 2));
    EXPECT_EQ(with[0].subItemImages, (std::vector<int32_t>{5, -1}));
    EXPECT_EQ(with[1].subItemImages, (std::vector<int32_t>{-2}));

    // The size field is a valid 8 here, so the negative count alone decides the outcome: an empty
    // list and no error.
    EXPECT_TRUE(DecodeListItems(ListPayload({}, -4)).empty());
}

}  // namespace
