// The loading rules on small descriptions: name matching, collections, references,
// tab order, payload edge cases and the value kinds the real form does not use.
#include <gtest/gtest.h>

#include "classlib/codepage.h"
#include "fixtures.h"
#include "test_classes.h"

namespace {

// Describes a TForm1 named Form1 with the given stored properties and child components, then
// constructs it. A null function stands for a form that stores nothing of its own.
std::unique_ptr<TForm1> Load(PlatformScope& scope, std::function<void(FormWriter&)> properties,
                             std::vector<Record> children) {
    return ConstructForm(scope, Describe({"TForm1", "Form1", std::move(properties), std::move(children)}));
}

// The class name, the component name, property paths and identifier values are all stored in the
// wrong case here. One load has to look up all four kinds without regard to case.
TEST(LoadRules, NamesMatchWithoutRegardToAsciiCase) {
    PlatformScope scope;
    auto form = Load(scope, [](FormWriter& w) { Ident(w, "font.charset", "shiftjis_charset"); },
                     {{"tbutton", "button1", [](FormWriter& w) {
                           Ident(w, "COLOR", "CLBTNFACE");
                           Ident(w, "align", "ALTOP");
                       }}});
    EXPECT_EQ(form->Font()->Charset(), SHIFTJIS_CHARSET);
    ASSERT_NE(form->Button1, nullptr);  // bound to the field of another case
    // The name keeps the spelling of the description and does not take that of the field it was
    // bound to.
    EXPECT_EQ(form->Button1->Name(), "button1");
    EXPECT_EQ(form->Button1->Color(), clBtnFace);
    EXPECT_EQ(form->Button1->Align(), TAlign::alTop);
}

TEST(LoadRules, EmptyCollectionLeavesItemsAndNonEmptyOneReplacesThem) {
    PlatformScope scope;
    // Builds a writer for one whole Panels collection, with an item per text. The texts are
    // captured by copy because the writer runs after the call that made it has returned.
    auto panels = [](std::vector<std::string> texts) {
        return [texts](FormWriter& w) {
            w.WritePropertyPath("Panels");
            w.WriteCollectionStart();
            for (const std::string& t : texts) {
                w.WriteCollectionItemStart();
                Text(w, "Text", t);
                // Ends the property list of this item. The end after the loop closes the
                // collection itself, so an empty list of texts writes a start followed at once by
                // an end.
                w.WriteListEnd();
            }
            w.WriteListEnd();
        };
    };
    // Both status bars store Panels twice, and the second value is the one under test: empty for
    // StatusBar1, two items for StatusBar2.
    auto form = Load(scope, nullptr,
                     {{"TStatusBar", "StatusBar1", [&](FormWriter& w) {
                           panels({"kept"})(w);
                           panels({})(w);
                       }},
                      {"TStatusBar", "StatusBar2", [&](FormWriter& w) {
                           panels({"old"})(w);
                           panels({"x", "y"})(w);
                       }}});
    ASSERT_EQ(form->StatusBar1->Panels()->Count(), 1);
    EXPECT_EQ(form->StatusBar1->Panels()->Items(0)->Text(), "kept");
    auto* second = dynamic_cast<TStatusBar*>(form->FindComponent("StatusBar2"));
    ASSERT_NE(second, nullptr);
    // The count is 2 and not 3, because "old" went away before "x" and "y" were added.
    ASSERT_EQ(second->Panels()->Count(), 2);
    EXPECT_EQ(second->Panels()->Items(1)->Text(), "y");
    // A count other than zero would mean that reading a collection left an update open on it.
    EXPECT_EQ(second->Panels()->UpdateCount(), 0);
}

TEST(LoadRules, ReferencesResolveAtTheEndAndUnknownOrMismatchedNamesGiveNoObject) {
    PlatformScope scope;
    // The form names its menu before MainMenu1 has been created, since that component comes last
    // among the children. The name therefore has to be kept until the components exist, and it is
    // matched without regard to case.
    auto form = Load(scope, [](FormWriter& w) { Ident(w, "Menu", "mainmenu1"); },
                     {{"TPageControl", "PageControl1", [](FormWriter& w) { Ident(w, "ActivePage", "NoSuchPage"); }},
                      {"TPageControl", "PageControl2", [](FormWriter& w) { Ident(w, "ActivePage", "PageControl1"); }},
                      {"TMainMenu", "MainMenu1"}});
    EXPECT_EQ(form->Menu(), form->MainMenu1);
    // An unknown name gives a null reference and does not make the load fail.
    EXPECT_EQ(form->PageControl1->ActivePage(), nullptr);
    auto* second = dynamic_cast<TPageControl*>(form->FindComponent("PageControl2"));
    ASSERT_NE(second, nullptr);
    // PageControl1 does exist, but it is a page control and not an object that ActivePage can
    // hold, so the result is the same as for an unknown name.
    EXPECT_EQ(second->ActivePage(), nullptr);
}

// Five panels share slots 0 to 4. Panel3 takes 0 and Panel4 takes 1 from Panel1; then Panel1,
// Panel2 and Panel5 fill slots 2, 3 and 4 in the order they were created.
TEST(LoadRules, StoredTabOrdersTakeSlotsAndOthersShiftAround) {
    PlatformScope scope;
    auto order = [](int t) { return [t](FormWriter& w) { Int(w, "TabOrder", t); }; };
    // Slot 1 is claimed twice (the later wins); Panel2 stores nothing; 7 is out of range.
    auto form = Load(scope, nullptr,
                     {{"TPanel", "Panel1", order(1)},
                      {"TPanel", "Panel2"},
                      {"TPanel", "Panel3", order(0)},
                      {"TPanel", "Panel4", order(1)},
                      {"TPanel", "Panel5", order(7)}});
    std::vector<std::string> tabOrder;
    for (TWinControl* c : form->TabList()) tabOrder.push_back(c->Name());
    EXPECT_EQ(tabOrder, (std::vector<std::string>{"Panel3", "Panel4", "Panel1", "Panel2", "Panel5"}));
}

TEST(LoadRules, TreePayloadWithNoOrNegativeCountGivesAnEmptyTree) {
    PlatformScope scope;
    // A payload with one node is stored first, so the tree has something to lose. Without it, a
    // loader that ignored the empty payload would pass as well.
    std::vector<TreeNodeData> one(1);
    one[0].text = "node";
    // The four bytes are the node count: zero, then all bits set, which is -1 as a signed 32-bit
    // number. Read as unsigned it would ask for over four billion nodes.
    for (const std::vector<uint8_t>& emptyPayload : {std::vector<uint8_t>{0, 0, 0, 0},
                                                      std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}}) {
        auto form = Load(scope, nullptr, {{"TTreeView", "TreeView1", [&](FormWriter& w) {
                                               w.WritePropertyPath("Items.Data");
                                               w.WriteBinary(EncodeTreeItems(one));
                                               w.WritePropertyPath("Items.Data");
                                               w.WriteBinary(emptyPayload);
                                           }}});
        EXPECT_EQ(form->TreeView1->Items()->Count(), 0);
    }
}

TEST(LoadRules, ListPayloadWithoutImageBlockLeavesSubItemImagesAtMinusOne) {
    PlatformScope scope;
    std::vector<ListItemData> items(1);
    items[0].caption = "01";
    items[0].subItems = {"a", "b"};
    items[0].subItemImages = {-1, -1};
    std::vector<uint8_t> payload = EncodeListItems(items);
    // The item has two sub-items with a two-byte image index each, which makes the four bytes
    // removed.
    payload.resize(payload.size() - 4);  // drop the image block and shrink S to match
    // Rewriting the lowest byte of the size is enough while the payload stays below 256 bytes, as
    // this one does with its single short item.
    payload[0] = static_cast<uint8_t>(payload.size());
    auto form = Load(scope, nullptr, {{"TListView", "ListView1", [&](FormWriter& w) {
                                           w.WritePropertyPath("Items.Data");
                                           w.WriteBinary(payload);
                                       }}});
    ASSERT_EQ(form->ListView1->Items()->Count(), 1);
    EXPECT_EQ(form->ListView1->Items()->Item(0).subItems, (std::vector<std::string>{"a", "b"}));
    // There is still one entry per sub-item, so the two lists keep the same length even though no
    // index was stored.
    EXPECT_EQ(form->ListView1->Items()->Item(0).subItemImages, (std::vector<int>{-1, -1}));
}

TEST(LoadRules, ValueKindsConvertToThePropertyKind) {
    PlatformScope scope;
    // Called for its effect, not its result: the class has to be known to the loader before a
    // description can ask for it by name.
    TTestHolder::StaticClass();
    auto form = Load(scope, nullptr,
                     {{"TButton", "Button1", [](FormWriter& w) {
                           w.WritePropertyPath("Left");
                           w.WriteInt32(7);  // Int32 where Int8 would do
                           w.WritePropertyPath("Caption");
                           w.WriteWString(u"開く");  // wide text to an 8-bit property
                           w.WritePropertyPath("Anchors");
                           w.WriteSet({"akRight", "akNoSuchEdge", "AKBOTTOM"});  // unknown members are ignored
                       }},
                      {"TTestHolder", "Holder1", [](FormWriter& w) {
                           Text(w, "Letter", "x");
                           Int(w, "Big", -5);
                           Text(w, "Wide", "abc");
                           Int(w, "Value", 12);
                       }},
                      {"TTestHolder", "Holder2", [](FormWriter& w) { Ident(w, "Value", "Null"); }},
                      {"TTestHolder", "Holder3", [](FormWriter& w) { Text(w, "Value", "テ"); }}});
    EXPECT_EQ(form->Button1->Left(), 7);
    EXPECT_EQ(form->Button1->Caption(), WideToAnsi(u"開く"));
    // The bytes are spelled out as well, because an error in WideToAnsi would change both sides of
    // the previous comparison and go unnoticed.
    EXPECT_EQ(form->Button1->Caption(), "\x8a\x4a\x82\xad");  // the CP932 bytes
    // The result holds just the two members that were recognised, so the stored set replaces what
    // the property held before and does not add to it.
    EXPECT_EQ(form->Button1->Anchors(), SetOf(TAnchorKind::akRight, TAnchorKind::akBottom));
    auto holder = [&](const char* name) { return dynamic_cast<TTestHolder*>(form->FindComponent(name)); };
    EXPECT_EQ(holder("Holder1")->Letter(), 'x');
    EXPECT_EQ(holder("Holder1")->Big(), -5);
    EXPECT_EQ(holder("Holder1")->Wide(), u"abc");
    // The integer arrives as the 64-bit alternative of the variant, although 12 would fit in one
    // byte.
    EXPECT_EQ(holder("Holder1")->Value(), Variant{int64_t{12}});
    // The identifier Null becomes the null value, not a string that spells it.
    EXPECT_EQ(holder("Holder2")->Value(), Variant{Variant::Null{}});
    // Text stored for a variant becomes a wide string.
    EXPECT_EQ(holder("Holder3")->Value(), Variant{std::u16string(u"テ")});
}

TEST(LoadRules, ComponentWithoutNameIsCreatedButBoundToNoField) {
    PlatformScope scope;
    auto form = Load(scope, nullptr, {{"TButton", ""}});
    // The form still owns the nameless button; what is missing is the binding to a field, which
    // goes by name.
    ASSERT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(form->Components(0)->Name(), "");
    EXPECT_EQ(form->Button1, nullptr);
}

TEST(ComponentNames, RenamingOutsideLoadingRenamesAMatchingCaptionAndRebindsTheField) {
    PlatformScope scope;
    // The caption is stored equal to the name on purpose, because that equality is what makes it
    // follow the renaming below.
    auto form = Load(scope, nullptr, {{"TButton", "Button1", [](FormWriter& w) { Text(w, "Caption", "Button1"); }}});
    TButton* button = form->Button1;
    // Renaming first clears the field of the old name. Memo1 then stays null, since a button
    // cannot be put in a field of another class.
    button->SetName("Memo1");  // a field of another class is left empty
    EXPECT_EQ(button->Caption(), "Memo1");
    EXPECT_EQ(form->Button1, nullptr);
    EXPECT_EQ(form->Memo1, nullptr);
    button->SetName("Button1");
    EXPECT_EQ(form->Button1, button);
    // The space makes the name invalid. The check has to come before any change, so that the old
    // name survives the exception.
    EXPECT_THROW(button->SetName("bad name"), EComponentError);
    EXPECT_EQ(button->Name(), "Button1");
}

}  // namespace
