// Every way a description can fail, each with its exact error class and message;
// after each failure no component is left alive.
#include <gtest/gtest.h>

#include <optional>

#include "fixtures.h"
#include "test_classes.h"

namespace {

// Builds damaged or wrongly typed form descriptions as bytes and checks the exact error that
// loading each one gives. Small helpers wrap a fault in an otherwise ordinary form: as a property
// of the form, of a button or of the test holder, as a child record, or by cutting the bytes
// short. The case table pairs each description with the expected error class and message. One test
// walks the table: it sets up a fresh platform, builds the bytes, installs them as the form's
// resource, constructs the form, and compares the error and the count of live components.
std::vector<uint8_t> FormWith(std::function<void(FormWriter&)> properties, std::vector<Record> children = {}) {
    return Describe({"TForm1", "Form1", std::move(properties), std::move(children)});
}

std::vector<uint8_t> FormWithChild(Record child) { return FormWith(nullptr, {std::move(child)}); }

std::vector<uint8_t> ButtonWith(std::function<void(FormWriter&)> properties) {
    return FormWithChild({"TButton", "Button1", std::move(properties), {}});
}

// The class has to be registered before the form loads, or these cases would end in EClassNotFound
// instead of reaching the property under test. Calling this while building the description is
// early enough, since the test constructs the form afterwards.
std::vector<uint8_t> HolderWith(std::function<void(FormWriter&)> properties) {
    TTestHolder::StaticClass();  // registers the class
    return FormWithChild({"TTestHolder", "Holder1", std::move(properties), {}});
}

// The description cut just before the first occurrence of the marker text.
std::vector<uint8_t> CutAt(std::vector<uint8_t> bytes, const std::string& marker, size_t extra = 0) {
    // The bytes go into a string by range, not as a C string, so zero bytes inside the description
    // do not end the search early.
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(marker);
    // The test calls the description builders outside its try block, so a mistyped marker cannot
    // pass for a load error.
    if (at == std::string::npos) throw std::logic_error("marker not found: " + marker);
    // `extra` keeps that many bytes of the marker itself: "Button1" with 3 leaves data that ends
    // in "But", and "Hello" with 2 ends in "He". It should not exceed the marker's length, because
    // resize would add zero bytes if it went past the end of the data.
    bytes.resize(at + extra);
    return bytes;
}

// One row of the table. The description is a function and not ready bytes, so it runs inside the
// case's own platform scope, after `setup`.
struct ErrorCase {
    const char* title;
    std::function<std::optional<std::vector<uint8_t>>()> description;  // nullopt: no resource
    const char* errorClass;
    std::string message;
    // Changes the fake platform before the load, for faults that lie outside the description. Most
    // rows leave it null, and the test checks for that before calling.
    std::function<void(test_hooks::HostPlatform&)> setup = nullptr;
};

// Builds the message of an error met while reading a property: object, dot, path as stored, then
// the inner message. Calls nest, outermost object first: for a bad column property the text starts
// with "ListView1.Columns", and its inner part starts with "TListColumn.Bogus", the item going by
// its class name. The path is given whole even when one part fails: "Fnt.Height" appears in front,
// while the inner message names just Fnt.
std::string Wrapped(const std::string& object, const std::string& path, const std::string& inner) {
    return object + "." + path + " の読み込み中のエラー : " + inner;
}

// Expected where the data runs out and also where a variant meets a kind of value it does not
// take; other mismatches of kind expect kInvalidValue.
const char* kReadError = "ストリームからの読み込みエラー";
const char* kInvalidValue = "不正なプロパティの値です";

// Faults in the form's structure expect a bare message, while faults in a property expect one
// built by Wrapped. Each row should hold a single fault, since the load stops at the first one it
// meets and a second would go untested.
std::vector<ErrorCase> Cases() {
    return {
        {"missing resource", [] { return std::nullopt; }, "EResNotFound", "TForm1 リソースが見つかりません"},
        {"wrong signature",
         [] {
             auto bytes = FormWith(nullptr);
             // One byte of the signature changes and the rest stays well formed, so nothing later
             // in the data can be the cause of the error.
             bytes[3] = '1';
             return bytes;
         },
         "EReadError", "不正なイメージ リスト"},
        {"data ends inside a record head", [] { return CutAt(FormWithChild({"TButton", "Button1"}), "Button1", 3); },
         "EReadError", kReadError},
        {"data ends before the end of the children",
         [] {
             auto bytes = FormWithChild({"TButton", "Button1"});
             // The button's own record is still whole here. The load fails after reading it, which
             // makes the check for components left alive meaningful.
             bytes.pop_back();
             return bytes;
         },
         "EReadError", kReadError},
        {"unknown class", [] { return FormWithChild({"TNoSuchThing", "Thing1"}); }, "EClassNotFound",
         "クラス TNoSuchThing が見つかりません"},
        {"class that is not a creatable component", [] { return FormWithChild({"TFont", "Font1"}); },
         "EClassNotFound", "クラス TFont が見つかりません"},
        {"component name that is not an identifier", [] { return FormWithChild({"TButton", "1Button"}); },
         "EComponentError", "コンポーネント名に ''1Button'' は使えません"},
        {"component name used twice, case ignored",
         [] { return FormWith(nullptr, {{"TButton", "Button1"}, {"TPanel", "BUTTON1"}}); }, "EComponentError",
         "コンポーネント名 BUTTON1 はすでに使われています"},
        {"unknown property", [] { return ButtonWith([](FormWriter& w) { Int(w, "Lefty", 3); }); }, "EReadError",
         Wrapped("Button1", "Lefty", "プロパティ Lefty が存在しません")},
        {"unknown property inside a collection item",
         [] {
             return FormWithChild({"TListView", "ListView1", [](FormWriter& w) {
                                       w.WritePropertyPath("Columns");
                                       w.WriteCollectionStart();
                                       w.WriteCollectionItemStart();
                                       Int(w, "Bogus", 1);
                                       // The first list end closes the item's properties, the
                                       // second the collection.
                                       w.WriteListEnd();
                                       w.WriteListEnd();
                                   }});
         },
         "EReadError",
         Wrapped("ListView1", "Columns", Wrapped("TListColumn", "Bogus", "プロパティ Bogus が存在しません"))},
        {"unknown name in the middle of a path",
         [] { return ButtonWith([](FormWriter& w) { Int(w, "Fnt.Height", 3); }); }, "EReadError",
         Wrapped("Button1", "Fnt.Height", "プロパティ Fnt が存在しません")},
        {"path through a property that holds no object",
         [] { return ButtonWith([](FormWriter& w) { Int(w, "Left.Value", 3); }); }, "EReadError",
         Wrapped("Button1", "Left.Value", "不正なプロパティのパスです")},
        {"read-only property", [] { return FormWith([](FormWriter& w) { Ident(w, "HorzScrollBar", "nil"); }); },
         "EReadError", Wrapped("Form1", "HorzScrollBar", "プロパティは書き込み禁止です")},
        {"text for an integer", [] { return ButtonWith([](FormWriter& w) { Text(w, "Left", "ten"); }); },
         "EReadError", Wrapped("Button1", "Left", kInvalidValue)},
        {"identifier not in the colour table",
         [] { return ButtonWith([](FormWriter& w) { Ident(w, "Color", "clNoSuchColour"); }); }, "EReadError",
         Wrapped("Button1", "Color", kInvalidValue)},
        {"identifier for an integer without a table",
         [] { return ButtonWith([](FormWriter& w) { Ident(w, "Width", "alTop"); }); }, "EReadError",
         Wrapped("Button1", "Width", kInvalidValue)},
        {"identifier that is no member of the enumeration",
         [] { return ButtonWith([](FormWriter& w) { Ident(w, "Align", "alMiddle"); }); }, "EReadError",
         Wrapped("Button1", "Align", kInvalidValue)},
        {"integer for a Boolean", [] { return ButtonWith([](FormWriter& w) { Int(w, "Default", 1); }); },
         "EReadError", Wrapped("Button1", "Default", kInvalidValue)},
        {"event naming a method the form does not publish",
         [] { return ButtonWith([](FormWriter& w) { Ident(w, "OnClick", "Button1Click"); }); }, "EReadError",
         Wrapped("Button1", "OnClick", kInvalidValue)},
        {"string list without its list opening",
         [] {
             return FormWithChild({"TMemo", "Memo1", [](FormWriter& w) { Text(w, "Lines.Strings", "Memo1"); }});
         },
         "EReadError", Wrapped("Memo1", "Lines.Strings", kInvalidValue)},
        {"collection for an object that is not a collection",
         [] {
             return ButtonWith([](FormWriter& w) {
                 w.WritePropertyPath("Font");
                 // The collection is empty but properly closed, so the kind of value is the one
                 // thing wrong with it.
                 w.WriteCollectionStart();
                 w.WriteListEnd();
             });
         },
         "EReadError", Wrapped("Button1", "Font", kInvalidValue)},
        {"collection item without its start byte",
         [] {
             return FormWithChild({"TStatusBar", "StatusBar1", [](FormWriter& w) {
                                       w.WritePropertyPath("Panels");
                                       w.WriteCollectionStart();
                                       // An identifier stands where an item or the end of the list
                                       // is due. The collection is left unclosed, yet the expected
                                       // message is the one for an invalid value, so the load must
                                       // stop here and not at the end of the data.
                                       w.WriteIdent("x");
                                   }});
         },
         "EReadError", Wrapped("StatusBar1", "Panels", kInvalidValue)},
        {"text of two characters for a character",
         [] { return HolderWith([](FormWriter& w) { Text(w, "Letter", "ab"); }); }, "EReadError",
         Wrapped("Holder1", "Letter", kInvalidValue)},
        {"variant given a list",
         [] {
             return HolderWith([](FormWriter& w) {
                 w.WritePropertyPath("Value");
                 w.WriteListStart();
                 w.WriteListEnd();
             });
         },
         "EReadError", Wrapped("Holder1", "Value", kReadError)},
        {"variant given an identifier", [] { return HolderWith([](FormWriter& w) { Ident(w, "Value", "abc"); }); },
         "EReadError", Wrapped("Holder1", "Value", kReadError)},
        {"variant given a set",
         [] {
             return HolderWith([](FormWriter& w) {
                 w.WritePropertyPath("Value");
                 w.WriteSet({});
             });
         },
         "EReadError", Wrapped("Holder1", "Value", kReadError)},
        {"variant given a collection",
         [] {
             return HolderWith([](FormWriter& w) {
                 w.WritePropertyPath("Value");
                 w.WriteCollectionStart();
                 w.WriteListEnd();
             });
         },
         "EReadError", Wrapped("Holder1", "Value", kReadError)},
        {"data ends inside a property value",
         [] { return CutAt(ButtonWith([](FormWriter& w) { Text(w, "Caption", "Hello"); }), "Hello", 2); },
         "EReadError", Wrapped("Button1", "Caption", kReadError)},
        {"tag above 20",
         [] {
             return ButtonWith([](FormWriter& w) {
                 w.WritePropertyPath("Caption");
                 // Writes the tag alone with no value after it; the tag must be refused before
                 // anything is read for it.
                 w.WriteValueKind(static_cast<ValueKind>(21));
             });
         },
         "EReadError", Wrapped("Button1", "Caption", kInvalidValue)},
        {"tree payload that ends inside a node record",
         [] {
             return FormWithChild({"TTreeView", "TreeView1", [](FormWriter& w) {
                                       w.WritePropertyPath("Items.Data");
                                       // The payload is what falls short, not the description
                                       // around it, so the error must come from reading Items.Data
                                       // and carry its path.
                                       w.WriteBinary({1, 0, 0, 0, 30, 0, 0, 0, 0, 0});
                                   }});
         },
         "EReadError", Wrapped("TreeView1", "Items.Data", kReadError)},
        {"date below a non-zero MinDate",
         [] {
             return FormWithChild({"TMonthCalendar", "MonthCalendar1", [](FormWriter& w) {
                                       // MinDate has to come before Date, so that the limit is in
                                       // force when the date is set. Date replaces the days and
                                       // keeps the time of day: the fixed clock of 1000.5 supplies
                                       // the half, so 38840 is reported as 38840.5.
                                       w.WritePropertyPath("MinDate");
                                       w.WriteFloat(40000);
                                       w.WritePropertyPath("Date");
                                       w.WriteFloat(38840);
                                   }});
         },
         "EReadError", Wrapped("MonthCalendar1", "Date", "日付 38840.5 は最小値 40000 より前です")},
        {"date classes that cannot be registered",
         [] { return FormWithChild({"TMonthCalendar", "MonthCalendar1"}); }, "EComponentError",
         "このコントロールはバージョンが 4.70 以降の COMCTL32.DLL を必要とします。",
         [](test_hooks::HostPlatform& p) { p.dateClassesRegister = false; }},
    };
}

TEST(LoadErrors, EachMalformedDescriptionFailsWithItsExactMessageAndLeavesNothingAlive) {
    for (ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        // A new scope for each case keeps one row's resource and platform settings from reaching
        // the next.
        PlatformScope scope;
        // Set before `setup`, so a row could override it. The expected text of the MinDate row
        // depends on its fraction.
        scope.platform.fixedNow = 1000.5;
        if (c.setup) c.setup(scope.platform);
        const std::optional<std::vector<uint8_t>> bytes = c.description();
        // Without bytes no resource is added, which is how the missing resource row gets its
        // EResNotFound.
        if (bytes) scope.platform.AddFormResource("TFORM1", *bytes);
        // Counted after the description is built, so that only the load itself can change the
        // number.
        const int before = test_hooks::LiveComponentCount();
        try {
            // When the constructor throws, the destructor of TForm1 does not run, so children
            // already made must be released by the unwinding of its bases and members.
            TForm1 form(nullptr);
            ADD_FAILURE() << "loaded without an error";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.ClassName(), c.errorClass);
            EXPECT_EQ(e.Message(), c.message);
        }
        // Checked after a load that wrongly succeeds too; the form has left its scope by then.
        EXPECT_EQ(test_hooks::LiveComponentCount(), before);
    }
}

}  // namespace
