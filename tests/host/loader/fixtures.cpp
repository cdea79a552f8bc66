/*
 * Supplies form descriptions to the loader tests and builds TForm1 from them. The bytes come
 * either from the file named by TFORM1_BIN or from Describe, which serialises a Record tree whose
 * callbacks write their entries with Int, Ident and Text. ConstructForm then installs the bytes as
 * the resource that the TForm1 constructor loads. The class description of TTestHolder is built
 * and registered here on first use.
 */
#include "fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

const std::vector<uint8_t>& TForm1Bytes() {
    // Read once and shared; if the read throws, the static stays uninitialised and the next call
    // tries again.
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(TFORM1_BIN, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " TFORM1_BIN);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// The first list end closes the properties and the second closes the children, so a record with
// neither still writes both.
void WriteRecord(FormWriter& w, const Record& record) {
    RecordHead head;
    head.className = record.className;
    head.name = record.name;
    w.WriteRecordHead(head);
    if (record.properties) record.properties(w);
    w.WriteListEnd();
    for (const Record& child : record.children) WriteRecord(w, child);
    w.WriteListEnd();
}

std::vector<uint8_t> Describe(const Record& root) {
    FormWriter w;
    w.WriteSignature();
    WriteRecord(w, root);
    return w.Bytes();
}

void Int(FormWriter& w, const std::string& path, int64_t value) {
    w.WritePropertyPath(path);
    w.WriteInteger(value);
}

void Ident(FormWriter& w, const std::string& path, const std::string& ident) {
    w.WritePropertyPath(path);
    w.WriteIdent(ident);
}

void Text(FormWriter& w, const std::string& path, const std::string& utf8) {
    w.WritePropertyPath(path);
    w.WriteText(utf8);
}

std::unique_ptr<TForm1> ConstructForm(PlatformScope& scope, const std::vector<uint8_t>& bytes) {
    // Cleared first so that one scope can construct several forms in turn, each from its own
    // bytes.
    scope.platform.ClearFormResources();
    scope.platform.AddFormResource("TFORM1", bytes);
    return std::make_unique<TForm1>(nullptr);
}

#include "test_classes.h"

const ClassInfo& TTestHolder::StaticClass() {
    using T = TTestHolder;
    static const auto info = [] {
        auto built = ClassBuilder<T>("TTestHolder", &TComponent::StaticClass(), "LoaderTests")
                         .Creatable()
                         .Publish("Value", &T::Value, &T::SetValue)
                         .Publish("Letter", &T::Letter, &T::SetLetter)
                         .Publish("Big", &T::Big, &T::SetBig)
                         .Publish("Wide", &T::Wide, &T::SetWide)
                         .Build();
        // Sits inside the static's initialiser, so the class is registered once however often
        // StaticClass is called.
        RegisterClass(*built);
        return built;
    }();
    return *info;
}
