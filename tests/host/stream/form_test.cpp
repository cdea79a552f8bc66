// Checks on the program's own form description, compiled from forms/Unit1.form.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "stream/payloads.h"
#include "stream/writer.h"
#include "tests/host/stream/walk.h"
#include "tools/formc/formtext.h"
#include "tools/formdump/formdump.h"

namespace {

// The tests share one copy of the compiled form and one walk over it, and only read them. A test
// that changed either would affect those that run after it.
class Tform1 : public testing::Test {
protected:
    // Runs once before the first test of the suite. The bytes have to be loaded first because the
    // walk is made from them.
    static void SetUpTestSuite() {
        bytes_ = new std::vector<uint8_t>(ReadFile(TFORM1_BIN));
        walk_ = new FormWalk(WalkForm(*bytes_));
    }
    static void TearDownTestSuite() {
        delete walk_;
        delete bytes_;
    }
    // Finds the first value with this component name and full property path, such as "Font.Style".
    // The reference points into the shared walk, so it stays good until the suite is torn down.
    static const WalkedValue& ValueOf(const std::string& record, const std::string& path) {
        for (const WalkedValue& v : walk_->values)
            if (v.record == record && v.path == path) return v;
        throw std::runtime_error("no value " + record + "." + path);
    }
    // Copies the bytes so they can be compared with a literal vector. Nothing checks the range, so
    // offset plus size must not pass the end of the form.
    static std::vector<uint8_t> Slice(size_t offset, size_t size) {
        return std::vector<uint8_t>(bytes_->begin() + static_cast<long>(offset), bytes_->begin() + static_cast<long>(offset + size));
    }

    static std::vector<uint8_t>* bytes_;
    static FormWalk* walk_;
};
std::vector<uint8_t>* Tform1::bytes_;
FormWalk* Tform1::walk_;

TEST_F(Tform1, SizeAndEnd) {
    EXPECT_EQ(bytes_->size(), 5123u);
    EXPECT_EQ(walk_->end, bytes_->size());  // the last byte closes the form's record
    // The root record's size leaves out the four signature bytes in front of it: 5119 + 4 = 5123.
    EXPECT_EQ(walk_->records.front().size + 4, bytes_->size());
}

TEST_F(Tform1, RecordsInStoredOrder) {
    std::vector<std::string> seen;
    // Two spaces per nesting level put the parent-child structure into the compared text, so a
    // component that moves to another parent is noticed even when the order stays the same.
    for (const WalkedRecord& r : walk_->records) seen.push_back(std::string(r.depth * 2, ' ') + r.className + " " + r.name);
    std::vector<std::string> expected = {"TForm1 Form1", "  TSpeedButton SpeedButton1", "  TImage Image1", "  TPanel Panel1",
        "    TLabel Label1", "    TButton Button1", "    TCheckBox CheckBox1", "  TMemo Memo1", "  TGroupBox GroupBox1",
        "    TRadioButton RadioButton1", "    TRadioButton RadioButton2", "  TListBox ListBox1", "  TComboBox ComboBox1",
        "  TScrollBar ScrollBar1", "  TBitBtn BitBtn1", "  TStringGrid StringGrid1", "  TToolBar ToolBar1",
        "    TToolButton ToolButton1", "    TToolButton ToolButton2", "    TToolButton ToolButton3", "    TToolButton ToolButton4",
        "  TStatusBar StatusBar1", "  TPageControl PageControl1", "    TTabSheet TabSheet1", "    TTabSheet TabSheet2",
        "  TRichEdit RichEdit1", "  TTrackBar TrackBar1", "  TProgressBar ProgressBar1", "  TUpDown UpDown1",
        "  TDateTimePicker DateTimePicker1", "  TMonthCalendar MonthCalendar1", "  TTreeView TreeView1", "  TListView ListView1",
        "  TMainMenu MainMenu1", "    TMenuItem File1", "      TMenuItem New1", "      TMenuItem Open1", "      TMenuItem Save1",
        "      TMenuItem SaveAs1", "      TMenuItem N2", "      TMenuItem Print1", "      TMenuItem PrintSetup1", "      TMenuItem N1",
        "      TMenuItem Exit1", "    TMenuItem Edit1", "      TMenuItem Undo1", "      TMenuItem Redo1", "      TMenuItem N5",
        "      TMenuItem Cut1", "      TMenuItem Copy1", "      TMenuItem Paste1", "      TMenuItem PasteSpecial1",
        "      TMenuItem N4", "      TMenuItem Find1", "      TMenuItem Replace1", "      TMenuItem GoTo1", "      TMenuItem N3",
        "      TMenuItem Links1", "      TMenuItem Object1", "    TMenuItem Help1", "      TMenuItem Contents1",
        "      TMenuItem SearchforHelpOn1", "      TMenuItem HowtoUseHelp1", "      TMenuItem About1"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.size(), 64u);  // the form and its 63 components
}

// The eighty bytes add up as 26 for the two names, 7 each for Left and Top, 8 for Width, 9 for
// Height, 21 for Caption and 2 closing zeros. Top needs the two-byte kind because 184 is above
// 127, the largest value of a signed byte.
TEST_F(Tform1, SpeedButtonRecordIsTheDocumentedEightyBytes) {
    const WalkedRecord* record = nullptr;
    for (const WalkedRecord& r : walk_->records)
        if (r.name == "SpeedButton1") record = &r;
    // Stops the test here when the record is missing, since the lines below use the pointer.
    ASSERT_NE(record, nullptr);
    std::vector<uint8_t> expected = Short("TSpeedButton") + Short("SpeedButton1") + Short("Left") + Bytes({2, 0x58}) +
                                    Short("Top") + Bytes({3, 0xB8, 0}) + Short("Width") + Bytes({2, 0x61}) + Short("Height") +
                                    Bytes({2, 0x16}) + Short("Caption") + Bytes({6}) + Short("SpeedButton") + Bytes({0, 0});
    EXPECT_EQ(Slice(record->offset, record->size), expected);
}

// Reads each stored integer at 64 bits, writes it again with the writer's own choice of kind and
// compares the bytes. An 88 stored in four bytes would come back as 02 58 and differ.
TEST_F(Tform1, IntegersUseTheSmallestKind) {
    int integers = 0;
    for (const WalkedValue& v : walk_->values) {
        if (v.kind != ValueKind::Int8 && v.kind != ValueKind::Int16 && v.kind != ValueKind::Int32 && v.kind != ValueKind::Int64)
            continue;
        ++integers;
        FormReader in(bytes_->data() + v.offset, v.size);
        FormWriter smallest;
        smallest.WriteInteger(in.ReadInt64());
        EXPECT_EQ(smallest.Bytes(), Slice(v.offset, v.size)) << v.record << "." << v.path;
    }
    // The exact count keeps the loop from passing merely because the walk found few integers or
    // none.
    EXPECT_EQ(integers, 172);
}

TEST_F(Tform1, NonAsciiTexts) {
    int utf8 = 0, utf16 = 0;
    for (const WalkedValue& v : walk_->values) {
        if (v.kind == ValueKind::UTF8String) ++utf8;
        if (v.kind == ValueKind::WString) ++utf16;
        if (v.kind == ValueKind::String) {
            FormReader in(bytes_->data() + v.offset, v.size);
            // The loop variable is unsigned because a plain char may be signed; a byte such as
            // 0x83 would then be negative and pass the check against 0x80.
            for (unsigned char c : in.ReadText().ansi) EXPECT_LT(c, 0x80) << v.record << "." << v.path;
        }
    }
    EXPECT_EQ(utf8, 12);
    EXPECT_EQ(utf16, 15);
    EXPECT_EQ(ValueOf("File1", "Caption").kind, ValueKind::WString);
    EXPECT_EQ(ValueOf("SearchforHelpOn1", "Caption").kind, ValueKind::WString);
    EXPECT_EQ(ValueOf("Open1", "Caption").kind, ValueKind::UTF8String);
    // One tag byte, a four-byte length and 13 bytes of UTF-8 text. The length counts bytes, not
    // characters.
    EXPECT_EQ(ValueOf("Open1", "Caption").size, 1u + 4 + 13);
}

TEST_F(Tform1, DatesPayloadsAndCollections) {
    const WalkedValue& date = ValueOf("DateTimePicker1", "Date");
    EXPECT_EQ(Slice(date.offset, date.size), Bytes({5, 0x99, 0x90, 0x66, 0x56, 0x75, 0xEB, 0xB8, 0x97, 0x0E, 0x40}));
    // An Extended value takes eleven bytes, the tag and ten of data. Both properties of the picker
    // hold the same number, date and time of day together.
    EXPECT_EQ(Slice(ValueOf("DateTimePicker1", "Time").offset, 11), Slice(date.offset, 11));
    FormReader calendar(bytes_->data() + ValueOf("MonthCalendar1", "Date").offset, 11);
    // The whole part counts days and the fraction is the time of day: 0.0107370949 of a day is
    // about 15 minutes and 28 seconds.
    EXPECT_NEAR(calendar.ReadFloat(), 38840.0107370949, 1e-10);

    const WalkedValue& tree = ValueOf("TreeView1", "Items.Data");
    // The tag and the count take 1 + 4 bytes. The 208 are a four-byte count of top-level nodes and
    // six nodes of 34 bytes, each 28 bytes of numbers, a length byte and five letters.
    EXPECT_EQ(tree.size, 1u + 4 + 208);
    FormReader treeIn(bytes_->data() + tree.offset, tree.size);
    std::vector<TreeNodeData> nodes = DecodeTreeItems(treeIn.ReadBinary());
    std::vector<std::pair<std::string, int>> shape;
    for (const TreeNodeData& n : nodes) shape.emplace_back(n.text, n.parent);
    // Nodes are listed parent first, and the second number is the parent's index in this same
    // list, or -1 at the top level: test5 and test6 belong to entry 3, test4.
    EXPECT_EQ(shape, (std::vector<std::pair<std::string, int>>{{"test1", -1}, {"test2", 0}, {"test3", 0}, {"test4", -1}, {"test5", 3}, {"test6", 3}}));

    const WalkedValue& list = ValueOf("ListView1", "Items.Data");
    EXPECT_EQ(list.size, 1u + 4 + 137);
    FormReader listIn(bytes_->data() + list.offset, list.size);
    std::vector<ListItemData> items = DecodeListItems(listIn.ReadBinary());
    // The checks below index the third item, so a shorter list has to end the test here.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].caption, "03");
    EXPECT_EQ(items[2].subItems, (std::vector<std::string>{"test3-1", "test3-2"}));
    EXPECT_EQ(items[2].subItemImages, (std::vector<int32_t>{-1, -1}));

    // Empty containers are still stored, as their tag and a closing zero: 14 for a collection and
    // 11 for a set. The height's 0xF4 is a signed byte, 244 - 256 = -12.
    EXPECT_EQ(Slice(ValueOf("StatusBar1", "Panels").offset, 2), Bytes({14, 0}));
    EXPECT_EQ(Slice(ValueOf("Form1", "Font.Style").offset, 2), Bytes({11, 0}));
    EXPECT_EQ(Slice(ValueOf("Form1", "Font.Height").offset, 2), Bytes({2, 0xF4}));
}

TEST_F(Tform1, SourceCompilesToTheseBytesAndTheDumpRoundTrips) {
    // Binary mode hands the compiler the file's bytes as they are, without any translation of line
    // ends.
    std::ifstream in(UNIT1_FORM, std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    EXPECT_EQ(CompileFormText(source.str(), "Unit1.form"), *bytes_);
    std::string dump = DumpForm(*bytes_);
    // Compiling the dump must give the same bytes again, so the dump may not drop or round
    // anything.
    EXPECT_EQ(CompileFormText(dump, "dump.form"), *bytes_);
    // The round trip would also succeed with coded characters or raw hex in the dump, so these two
    // checks pin the readable form: Japanese text as itself and tree data as node lines.
    EXPECT_NE(dump.find("Caption = 'ファイル(&F)'"), std::string::npos);
    EXPECT_NE(dump.find("node 'test5' image 0 selected 0 state -1 overlay -1 data 0"), std::string::npos);
}

}  // namespace
