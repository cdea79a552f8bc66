// The form compiler's messages, the dump of streams that break the encoding rules,
// and finding the description inside an executable.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "stream/writer.h"
#include "tests/host/stream/walk.h"
#include "text/utf8.h"
#include "tools/formc/formtext.h"
#include "tools/formdump/formdump.h"

namespace {

TEST(FormCompiler, ErrorsNameFileLineAndTheFault) {
    struct Case {
        const char* source;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"", "f.form:1: the source holds no record"},
        {"TForm1 Form1 {\n  Left = 1\n  $\n}", "f.form:3: unknown token starting with '$'"},
        {"TForm1 Form1 {\n  Caption = 'abc\n}", "f.form:2: unterminated text (a text must end with ' on its line)"},
        {"TForm1 Form1 {\n  Caption = 'a\\qb'\n}", "f.form:2: unknown escape \\q in text"},
        {"TForm1 Form1 {\n  Left = 12x\n}", "f.form:2: bad number '12x'"},
        {"TForm1 Form1 {\n  Left = 1.\n}", "f.form:2: bad number '1.': digits must follow '.'"},
        {"TForm1 Form1 {\n  Left = 99999999999999999999\n}", "f.form:2: bad number '99999999999999999999': out of the 64-bit range"},
        {"TForm1 Form1 {\n  Left = int8(300)\n}", "f.form:2: bad number '300': out of the range of int8"},
        {"TForm1 Form1 {\n  TPanel P {\n}", "f.form:3: unbalanced: the '{' of TForm1 at line 1 is not closed"},
        {"TForm1 Form1 {\n}\n}", "f.form:3: unbalanced '}': no record is open here"},
        {"TForm1 Form1 {\n  Left = foo(1)\n}", "f.form:2: unknown value form 'foo'"},
        {"TForm1 Form1 {\n  TPanel P { }\n  Left = 1\n}", "f.form:3: property entries must come before the child records"},
        {"TForm1 Form1 {\n  Left =\n}", "f.form:3: expected a value, found '}'"},
        {"TForm1 Form1 {\n  Lines = ('a' 'b')\n}", "f.form:2: expected ',' between list values, found text 'b'"},
        {"TForm1 Form1 {\n  Left = 1\n", "f.form:3: unbalanced: the '{' of TForm1 at line 1 is not closed"},
        {"TForm1 Form1 { }\nTForm2 Form2 { }", "f.form:2: only one root record is allowed; found 'TForm2' after it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        try {
            CompileFormText(c.source, "f.form");
            // Without this, a source that compiles would pass unnoticed, because the only
            // comparison is in the handler.
            ADD_FAILURE() << "no error";
        } catch (const FormSourceError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A stream that uses every kind and the forms that the encoding rules would not choose.
std::vector<uint8_t> UnusualStream() {
    FormWriter w;
    w.WriteSignature();
    // The ancestor flag and a position of 5 must both show up in the dump, as @flags(1) and
    // @position(5).
    w.WriteRecordHead({1, true, 5, "TForm1", "Form1"});
    // The callback must write exactly one complete value, as the next entry starts with a path
    // again.
    auto entry = [&w](const char* path, const std::function<void()>& value) {
        w.WritePropertyPath(path);
        value();
    };
    // 5 fits the one-byte kind, which WriteInteger would take. The dump therefore has to name the
    // kind, int32(5), or compiling it again would give fewer bytes.
    entry("Int32Small", [&] { w.WriteInt32(5); });
    entry("Int16Small", [&] { w.WriteInt16(-1); });
    entry("Int64Small", [&] { w.WriteInt64(7); });
    // Needs more than 32 bits, so here WriteInteger arrives at the 64-bit kind by itself, unlike
    // the 7 above.
    entry("Int64Big", [&] { w.WriteInteger(INT64_C(1) << 40); });
    // The bytes 82 A0 are not valid UTF-8, so the dump cannot simply copy them into its text as
    // characters.
    entry("AnsiHigh", [&] { w.WriteAnsiText("\x82\xA0"); });
    entry("LStringShort", [&] { w.WriteLString("short"); });
    // 300 bytes do not fit a one-byte length, so this long form is the regular choice, while
    // "short" above takes it without need.
    entry("LongText", [&] { w.WriteText(std::string(300, 'y')); });
    // 13 bytes in UTF-8 against 18 in UTF-16: WriteText would take UTF-8, so the wide kind has to
    // be forced.
    entry("WideWhereUtf8Shorter", [&] { w.WriteWString(Utf8ToWide("開く(&O)...")); });
    // Both encodings need 16 bytes, a tie that WriteText settles for UTF-16; here the other one is
    // stored.
    entry("Utf8WhereEqual", [&] { w.WriteUtf8String("ファイル(&F)"); });
    // The literal is split because 'b' and 'a' are hex digits and would otherwise be read as part
    // of the escape.
    entry("Utf8Malformed", [&] { w.WriteUtf8String("\xFF" "bad"); });
    // Holds the quote and the backslash, which have a meaning in the text form, and a line break,
    // which may not stand inside a quoted text as it is.
    entry("Escapes", [&] { w.WriteText("it's\\ a\nb\tc\x01"); });
    // WriteIdent would reduce this name to its one-byte tag; here it is kept as tag 7 with the
    // spelled-out name.
    entry("IdentTrueAsTag7", [&] { w.WriteIdentAsStored("True"); });
    entry("Specials", [&] {
        w.WriteListStart();
        for (const char* s : {"False", "True", "nil", "Other.Name"}) w.WriteIdent(s);
        w.WriteListEnd();
    });
    entry("NullValue", [&] { w.WriteIdent("Null"); });  // only outside lists: 0x00 ends a list
    entry("Single", [&] { w.WriteSingle(1.5f); });
    entry("Currency", [&] { w.WriteCurrencyUnits(-123456); });
    entry("DateKind", [&] { w.WriteDate(38840.5); });
    entry("Float", [&] { w.WriteFloat(0.1); });
    entry("Whole", [&] { w.WriteFloat(3.0); });
    // Exponent bits all set and a significand starting with C0: a NaN, which has no decimal number
    // to be written as.
    entry("NotANumber", [&] { w.WriteExtendedBytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}); });
    // The exponent is that of 1.0 but the top bit of the significand is clear. Writing the value
    // as a number would normalise it and change the bytes, so the dump must keep them as they are.
    entry("Unnormal", [&] { w.WriteExtendedBytes({1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x3F}); });
    entry("Set", [&] { w.WriteSet({"fsBold", "odd member"}); });
    entry("odd path", [&] { w.WriteInteger(1); });
    entry("Nested", [&] {
        w.WriteListStart();
        w.WriteListStart();
        w.WriteListEnd();
        w.WriteCollectionStart();
        w.WriteCollectionItemStart(3);
        w.WritePropertyPath("Inner");
        w.WriteListStart();
        w.WriteText("x");
        // From here the end marks close, in this order, the list of Inner, the properties of the
        // item, the collection and the outer list.
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
    });
    entry("Items.Data", [&] { w.WriteBinary({1, 2, 3}); });  // neither payload: stays hex
    // The first node counts one child and the second names node 0 as its parent, so the two agree.
    // The text again has a byte that is not UTF-8.
    entry("Tree.Data", [&] { w.WriteBinary(EncodeTreeItems({{-1, "a\xFF", 1, 2, 3, 4, 5, 1}, {0, "b", 0, 0, -1, -1, 0, 0}})); });
    entry("List.Data", [&] { w.WriteBinary(EncodeListItems({{"c", 1, 2, 3, 4, {"s"}, {9}}, {"d", 0, -1, -1, 0, {}, {}}})); });
    // Ends the root's properties only. Its child records follow, and the list of those is closed
    // by the last mark of the stream.
    w.WriteListEnd();
    w.WriteRecordHead({0, false, 0, "TPanel", ""});
    w.WriteListEnd();
    // The panel's list of children is still open, so this record lies inside the panel. Neither of
    // its names is a plain identifier: one has a space, the other starts with a digit.
    w.WriteRecordHead({0, false, 0, "T Odd", "1name"});
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    return w.Bytes();
}

// Dumps the stream and compiles the dump, which must give the same bytes. The search for single
// entries then makes sure that the dump used the explicit forms where the default choice would
// differ, and that payloads were decoded or left as hex as intended.
TEST(FormDump, StreamsOutsideTheEncodingRulesComeBackByteForByte) {
    std::vector<uint8_t> bytes = UnusualStream();
    std::string dump = DumpForm(bytes);
    EXPECT_EQ(CompileFormText(dump, "dump.form"), bytes) << dump;
    // The ".0" in Whole matters: without it the compiler would read an integer.
    for (const char* shown : {"Int32Small = int32(5)", "IdentTrueAsTag7 = ident('True')", "@flags(1) @position(5) TForm1 Form1",
                              "Whole = 3.0", "Items.Data = binary('010203')", "Tree.Data = tree {", "List.Data = listitems {"}) {
        EXPECT_NE(dump.find(shown), std::string::npos) << shown << "\n" << dump;
    }
}

TEST(FormDump, DatePropertiesShowTheirCalendarDate) {
    struct Case {
        double value;
        const char* shown;
    };
    // The whole part counts days from 1899-12-30 and the fraction is the time of day: .5 is noon.
    // For -1.25 this means one day back and then 6 hours forward, not 30 hours back. 700000 days
    // are some 1916 years, which leads to before year 1.
    const std::vector<Case> cases = {
        {38840.5, "Date = 38840.5  # 2006-05-03 12:00:00"},
        {0.0, "Date = 0.0  # 1899-12-30 00:00:00"},
        {-1.25, "Date = -1.25  # 1899-12-29 06:00:00"},      // days count back, the fraction is still the time
        {-700000.0, nullptr},                                // before year 1: no comment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FormWriter w;
        w.WriteSignature();
        w.WriteRecordHead({0, false, 0, "TForm1", "Form1"});
        w.WritePropertyPath("Date");
        // Stored as an ordinary float, so the calendar comment must not depend on the Date kind.
        w.WriteFloat(c.value);
        w.WriteListEnd();
        w.WriteListEnd();
        const std::string dump = DumpForm(w.Bytes());
        if (c.shown)
            EXPECT_NE(dump.find(c.shown), std::string::npos) << dump;
        else
            EXPECT_EQ(dump.find('#'), std::string::npos) << dump;
    }
}

TEST(FormDump, NestingBeyondTheTextLimitIsRefused) {
    FormWriter w;
    w.WriteSignature();
    w.WriteRecordHead({0, false, 0, "TForm1", "Form1"});
    w.WritePropertyPath("Deep");
    // As many lists are closed below as are opened here, so the stream is well formed and only its
    // depth, five beyond the limit, can be refused.
    for (int i = 0; i < kMaxTextNesting + 5; ++i) w.WriteListStart();
    for (int i = 0; i < kMaxTextNesting + 5; ++i) w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    EXPECT_THROW(DumpForm(w.Bytes()), DumpError);
}

// A PE32+ image with one section holding the resource directory: RCDATA / name / language 0.
std::vector<uint8_t> PeWith(const std::vector<uint8_t>& data, const std::u16string& name) {
    // The headers take the first 0x200 bytes and the section's contents are appended behind them,
    // so file offset 0x200 corresponds to RVA 0x1000.
    std::vector<uint8_t> pe(0x200, 0);
    auto put16 = [&pe](size_t at, uint32_t v) { pe[at] = v & 0xFF; pe[at + 1] = v >> 8 & 0xFF; };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
    pe[0] = 'M';
    pe[1] = 'Z';
    // The field at 0x3C gives the offset of the PE signature, which is written right after at
    // 0x40.
    put32(0x3C, 0x40);
    put32(0x40, 0x4550);
    put16(0x44, 0x8664);
    put16(0x46, 1);      // one section
    put16(0x54, 240);    // optional header size
    size_t optional = 0x58;
    put16(optional, 0x20B);
    put32(optional + 108, 16);           // data directories
    // Each directory entry has 8 bytes and the resources are the third, hence 16 bytes into the
    // table, which starts at 112 in a PE32+ optional header.
    put32(optional + 112 + 16, 0x1000);  // resources at RVA 0x1000
    // Three directory levels of 24 bytes each (a 16-byte header and one entry) at 0, 0x18 and
    // 0x30, then the 16-byte data entry at 0x48, together 0x58. The data and then the name string
    // follow.
    std::vector<uint8_t> rsrc(0x58, 0);
    auto r16 = [&rsrc](size_t at, uint32_t v) { rsrc[at] = v & 0xFF; rsrc[at + 1] = v >> 8 & 0xFF; };
    auto r32 = [&](size_t at, uint32_t v) { r16(at, v & 0xFFFF); r16(at + 2, v >> 16); };
    r16(14, 1);
    // Type 10 is RCDATA. The high bit in the next field marks an offset to another directory, here
    // the one at 0x18.
    r32(16, 10);
    r32(20, 0x80000018);
    // Counts named entries, at offset 12, while the other two levels count entries by number, at
    // offset 14.
    r16(0x18 + 12, 1);
    uint32_t nameOffset = static_cast<uint32_t>(0x58 + data.size());
    r32(0x18 + 16, 0x80000000 | nameOffset);
    r32(0x18 + 20, 0x80000030);
    r16(0x30 + 14, 1);
    r32(0x30 + 16, 0);
    // No high bit: this offset leads to the data entry, not to a further directory.
    r32(0x30 + 20, 0x48);
    // The data entry holds an RVA, not an offset within the section: 0x1000 + 0x58.
    r32(0x48, 0x1058);
    r32(0x4C, static_cast<uint32_t>(data.size()));
    rsrc.insert(rsrc.end(), data.begin(), data.end());
    // The name is stored as a 16-bit count of UTF-16 units, then the units, without a terminator.
    // The high byte of the count is fixed at 0, so a name may have at most 255 units.
    rsrc.push_back(static_cast<uint8_t>(name.size()));
    rsrc.push_back(0);
    for (char16_t c : name) {
        rsrc.push_back(static_cast<uint8_t>(c));
        rsrc.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The section table follows the optional header, at 0x148; its one entry of 40 bytes ends well
    // before 0x200.
    size_t section = optional + 240;
    std::memcpy(&pe[section], ".rsrc", 5);
    put32(section + 8, static_cast<uint32_t>(rsrc.size()));
    put32(section + 12, 0x1000);
    put32(section + 16, static_cast<uint32_t>(rsrc.size()));
    put32(section + 20, 0x200);
    pe.insert(pe.end(), rsrc.begin(), rsrc.end());
    return pe;
}

// A name that is absent gives nullopt, whereas a damaged image throws, so callers can tell the two
// apart.
TEST(FormDump, FindsTheDescriptionInAnExecutable) {
    std::vector<uint8_t> form = ReadFile(TFORM1_BIN);
    std::vector<uint8_t> pe = PeWith(form, u"TFORM1");
    EXPECT_EQ(FindRcData(pe, "TForm1"), form);
    EXPECT_EQ(FindRcData(PeWith(form, u"tform1"), "TFORM1"), form);  // names match ignoring case
    EXPECT_EQ(FindRcData(PeWith(form, u"TFORM2"), "TFORM1"), std::nullopt);

    std::vector<uint8_t> cut(pe.begin(), pe.end() - 100);  // the resource data runs past the file
    EXPECT_THROW(FindRcData(cut, "TFORM1"), DumpError);
    std::vector<uint8_t> badSignature = pe;
    // Replaces the 'E' of the PE signature at 0x40.
    badSignature[0x41] = 'X';
    EXPECT_THROW(FindRcData(badSignature, "TFORM1"), DumpError);
    std::vector<uint8_t> farLfanew = pe;
    // Sets the top byte of the header offset, making it 0x7F000040, far beyond the end of the
    // file.
    farLfanew[0x3F] = 0x7F;
    EXPECT_THROW(FindRcData(farLfanew, "TFORM1"), DumpError);
}

}  // namespace
