/*
 * Walks a form by recursive descent: a record reads its head, its properties and its child
 * records, and lists and collections recurse in the same manner. The same reads run with or
 * without a FormWalk to fill, so a walk without recording meets the same reader errors. Records
 * are stored before their children, values only after they have been read. The functions at the
 * end build byte vectors for expectations and load test files.
 */
#include "tests/host/stream/walk.h"

#include <fstream>
#include <iterator>

namespace {

// Good for one Run, as the reader only moves forward. A null out means that nothing is recorded.
class Walker {
public:
    Walker(const std::vector<uint8_t>& bytes, FormWalk* out) : in_(bytes.data(), bytes.size()), out_(out) {}

    void Run() {
        in_.ReadSignature();
        Record(0);
        // Bytes after the root record are no error here; a caller can compare end with the size of
        // its input.
        if (out_) out_->end = in_.Position();
    }

private:
    void Record(int depth) {
        size_t start = in_.Position();
        RecordHead head = in_.ReadRecordHead();
        // An index rather than a reference, because the children are added to the same vector and
        // may make it reallocate.
        size_t index = out_ ? out_->records.size() : 0;
        if (out_) out_->records.push_back({depth, head.className, head.name, start, 0});
        Properties(head.name);
        while (!in_.EndOfList()) Record(depth + 1);
        in_.ReadListEnd();
        // Known only now: the size covers the head, the properties, the children and both end
        // marks.
        if (out_) out_->records[index].size = in_.Position() - start;
    }

    void Properties(const std::string& record) {
        while (!in_.EndOfList()) {
            std::string path = in_.ReadPropertyPath();
            Value(record, path);
        }
        in_.ReadListEnd();
    }

    void Value(const std::string& record, const std::string& path) {
        // Taken before the kind is looked at, so that the tag counts as part of the value.
        size_t start = in_.Position();
        ValueKind kind = in_.NextValue();
        switch (kind) {
            case ValueKind::Int8: case ValueKind::Int16: case ValueKind::Int32: in_.ReadInteger(); break;
            case ValueKind::Int64: in_.ReadInt64(); break;
            case ValueKind::Extended: case ValueKind::Single: case ValueKind::Currency: case ValueKind::Date:
                in_.ReadFloat();
                break;
            case ValueKind::String: case ValueKind::LString: case ValueKind::WString: case ValueKind::UTF8String:
                in_.ReadText();
                break;
            case ValueKind::Ident: case ValueKind::False: case ValueKind::True: case ValueKind::Nil: case ValueKind::Null:
                in_.ReadIdent();
                break;
            case ValueKind::Set: in_.ReadSet(); break;
            case ValueKind::Binary: in_.ReadBinary(); break;
            case ValueKind::List:
                in_.ReadListStart();
                while (!in_.EndOfList()) Value(record, path);
                in_.ReadListEnd();
                break;
            case ValueKind::Collection:
                in_.ReadCollectionStart();
                while (!in_.EndOfList()) {
                    in_.ReadCollectionItemStart();
                    // Values in an item are recorded under the item property's own path, but still
                    // under the name of the surrounding component.
                    Properties(record);
                }
                in_.ReadListEnd();
                break;
        }
        // Comes after the nested reads, so a list of two integers gives three entries: the
        // integers first, then the list, whose range includes theirs.
        if (out_) out_->values.push_back({record, path, kind, start, in_.Position() - start});
    }

    FormReader in_;
    FormWalk* out_;
};

}  // namespace

FormWalk WalkForm(const std::vector<uint8_t>& bytes) {
    FormWalk walk;
    Walker(bytes, &walk).Run();
    return walk;
}

void ReadWholeForm(const std::vector<uint8_t>& bytes) { Walker(bytes, nullptr).Run(); }

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    // Keeps the low 8 bits, so both 0xFF and -1 give the byte FF.
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> Str(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The length is cut to one byte: 256 characters would get length 0, so s may have at most 255.
std::vector<uint8_t> Short(const std::string& s) { return Bytes({static_cast<int>(s.size())}) + Str(s); }

std::vector<uint8_t> ReadFile(const std::string& path) {
    // Binary mode keeps line-end bytes unchanged. A file that cannot be opened gives an empty
    // vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
