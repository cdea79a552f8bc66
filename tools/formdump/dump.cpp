// Prints a form description as text source. Values that follow the encoding rules
// print plainly; the others print with their explicit kind so the bytes come back.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "classlib/datetimeparts.h"
#include "stream/reader.h"
#include "stream/writer.h"
#include "text/ascii.h"
#include "text/utf8.h"
#include "tools/common/text_nesting.h"
#include "tools/formdump/formdump.h"

// ExactDecimal copies the ten stored bytes straight into a long double, which gives the right
// value only in this format.
static_assert(std::numeric_limits<long double>::digits == 64, "the dump needs the x87 80-bit long double");

namespace {

// start is true at the beginning and after each dot, so no segment may be empty or begin with a
// digit. "Font.Style" passes; "Font.", "a..b" and the empty string fail. With dotted false any dot
// fails.
bool IsIdentifier(const std::string& s, bool dotted) {
    if (s.empty()) return false;
    bool start = true;
    for (char c : s) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (dotted && c == '.' && !start) {
            start = true;
            continue;
        }
        if (!(letter || (digit && !start))) return false;
        start = false;
    }
    return !start;
}

// Bytes that do not survive the trip to wide text and back count as invalid.
bool IsValidUtf8(const std::string& s) { return WideToUtf8(Utf8ToWide(s)) == s; }

std::string Hex(uint8_t b) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

// 'text' with escapes; bytes of 0x80 and above stay as they are unless rawBytes.
std::string Quote(const std::string& s, bool rawBytes) {
    // rawBytes suits strings whose high bytes need not be UTF-8: each becomes \xHH. The escape has
    // exactly two digits, so a digit following it in the text is not absorbed.
    std::string out = "'";
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\'') out += "\\'";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7F || (rawBytes && u >= 0x80)) out += "\\x" + Hex(u);
        else out += c;
    }
    return out + "'";
}

// A name that would not read back as a single name token is quoted instead.
std::string NameOrQuoted(const std::string& s, bool dotted) { return IsIdentifier(s, dotted) ? s : Quote(s, true); }

bool LastSegmentIs(const std::string& path, const char* name) {
    size_t dot = path.rfind('.');
    return SameText(dot == std::string::npos ? path : path.substr(dot + 1), name);
}

// The shortest decimal that converts back to exactly these 80 bits, or nothing.
std::optional<std::string> ExactDecimal(const std::array<uint8_t, 10>& bytes) {
    long double value = 0;
    std::memcpy(&value, bytes.data(), 10);
    // Infinities and NaN have no decimal form in the source, so the caller falls back to hex.
    if (!std::isfinite(value)) return std::nullopt;
    // 21 significant digits are enough to tell apart any two values with a 64-bit mantissa.
    // Comparing bytes, not values, keeps the sign of zero and refuses encodings that strtold does
    // not produce.
    for (int digits = 1; digits <= 21; ++digits) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*Lg", digits, value);
        long double back = std::strtold(buf, nullptr);
        if (std::memcmp(&back, bytes.data(), 10) != 0) continue;
        std::string text = buf;
        // Without a point or an exponent the lexer would read an Integer. So 5 becomes 5.0, and
        // 200, found at one digit as 2e+02, becomes 2.0e+02.
        if (text.find_first_of(".e") == std::string::npos) text += ".0";
        if (text.find('e') != std::string::npos && text.find('.') == std::string::npos) {
            text.insert(text.find('e'), ".0");
        }
        return text;
    }
    return std::nullopt;
}

// A readable date for values in the range of the calendar, days since 1899-12-30
// (the fraction is the time of day, for negative values too).
std::string DateComment(double days) {
    // Written as a negated range so that NaN, which fails both comparisons, is turned away too.
    // Inside the range, 1.5 prints as 1899-12-31 12:00:00.
    if (!(days > -657434.0 && days < 2958466.0)) return "";
    const DateTimeParts t = DecodeDateTime(days);
    char buf[160];
    std::snprintf(buf, sizeof buf, "  # %04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

// Appends to out_ while reading, so each method must consume exactly its own element before the
// next one starts. NextValue and EndOfList only look ahead. The byte vector is held by reference,
// because Text goes back to it for raw bytes, and must outlive the object. One object serves one
// Run.
class Dumper {
public:
    explicit Dumper(const std::vector<uint8_t>& bytes) : bytes_(bytes), in_(bytes.data(), bytes.size()) {}

    std::string Run() {
        in_.ReadSignature();
        Record(0);
        // Trailing bytes are reported in a source comment, which the lexer skips; they do not come
        // back on compilation.
        if (in_.Position() != in_.Size()) {
            out_ += "# " + std::to_string(in_.Size() - in_.Position()) + " bytes follow the root record and are not shown\n";
        }
        return out_;
    }

private:
    void Indent(int depth) { out_.append(static_cast<size_t>(depth) * 2, ' '); }

    // Record and Value both call this before reading, and every recursion passes through one of
    // them, so deeply nested input ends in DumpError instead of exhausting the stack. A depth
    // equal to the limit is still allowed.
    void Nest(int depth) {
        if (depth > kMaxTextNesting) throw DumpError("nesting deeper than " + std::to_string(kMaxTextNesting) + " levels");
    }

    void Record(int depth) {
        Nest(depth);
        RecordHead head = in_.ReadRecordHead();
        Indent(depth);
        // Bit 0x02 is left out of the printed number: flags 0x03 give @flags(1). The position has
        // its own prefix.
        if (head.flags & ~0x02) out_ += "@flags(" + std::to_string(head.flags & ~0x02) + ") ";
        if (head.hasPosition) out_ += "@position(" + std::to_string(head.position) + ") ";
        out_ += NameOrQuoted(head.className, false);
        if (!head.name.empty()) out_ += " " + NameOrQuoted(head.name, false);
        out_ += " {\n";
        // Two lists follow the head, each with its own end mark. Properties consumes the first
        // mark; the ReadListEnd below takes the one after the child records.
        Properties(depth + 1);
        while (!in_.EndOfList()) Record(depth + 1);
        in_.ReadListEnd();
        Indent(depth);
        out_ += "}\n";
    }

    void Properties(int depth) {
        while (!in_.EndOfList()) {
            std::string path = in_.ReadPropertyPath();
            Indent(depth);
            out_ += NameOrQuoted(path, true) + " = ";
            Value(path, depth);
            out_ += "\n";
        }
        in_.ReadListEnd();
    }

    // The path does not affect how a value is read. It only selects date comments and the listings
    // for Data payloads, and list elements inherit it from their list.
    void Value(const std::string& path, int depth) {
        Nest(depth);
        switch (in_.NextValue()) {
            case ValueKind::Int8: case ValueKind::Int16: case ValueKind::Int32: case ValueKind::Int64:
                return Integer();
            case ValueKind::Extended: {
                std::array<uint8_t, 10> bytes = in_.ReadExtendedBytes();
                // A decimal is used only if it is exact; otherwise the ten bytes print as hex in
                // stored order.
                if (auto text = ExactDecimal(bytes)) {
                    out_ += *text;
                    if (LastSegmentIs(path, "Date") || LastSegmentIs(path, "Time") || LastSegmentIs(path, "DateTime"))
                        out_ += DateComment(DecodeExtended(bytes.data()));
                } else {
                    out_ += "extended('";
                    for (uint8_t b : bytes) out_ += Hex(b);
                    out_ += "')";
                }
                return;
            }
            case ValueKind::Single: {
                char buf[64];
                // Nine significant digits identify any float, as 17 do for a double below. A
                // stored 0.1 prints as single(0.100000001).
                std::snprintf(buf, sizeof buf, "single(%.9g)", in_.ReadFloat());
                out_ += buf;
                return;
            }
            case ValueKind::Date: {
                char buf[64];
                std::snprintf(buf, sizeof buf, "date(%.17g)", in_.ReadFloat());
                out_ += buf;
                return;
            }
            // Prints the stored integer units, so no rounding can occur.
            case ValueKind::Currency: out_ += "currency(" + std::to_string(in_.ReadCurrencyUnits()) + ")"; return;
            case ValueKind::String: case ValueKind::LString: case ValueKind::WString: case ValueKind::UTF8String:
                return Text();
            case ValueKind::Ident: case ValueKind::False: case ValueKind::True: case ValueKind::Nil: case ValueKind::Null:
                return Identifier();
            case ValueKind::Set: {
                std::vector<std::string> members = in_.ReadSet();
                out_ += "[";
                for (size_t i = 0; i < members.size(); ++i) out_ += (i ? ", " : "") + NameOrQuoted(members[i], false);
                out_ += "]";
                return;
            }
            case ValueKind::List: {
                in_.ReadListStart();
                out_ += "(";
                bool first = true;
                while (!in_.EndOfList()) {
                    if (!first) out_ += ", ";
                    first = false;
                    Value(path, depth + 1);
                }
                in_.ReadListEnd();
                out_ += ")";
                return;
            }
            case ValueKind::Collection: return Collection(depth);
            case ValueKind::Binary: return Binary(path, depth);
        }
    }

    void Integer() {
        // The kind is taken before the read moves past it. A scratch writer then encodes the same
        // value, and its first byte shows which kind a plain number would get. If that differs
        // from the stored kind, the explicit form is printed, such as int32(5) where the writer
        // would choose a smaller kind.
        ValueKind kind = in_.NextValue();
        int64_t value = in_.ReadInt64();
        FormWriter canonical;
        canonical.WriteInteger(value);
        if (static_cast<ValueKind>(canonical.Bytes()[0]) == kind) {
            out_ += std::to_string(value);
            return;
        }
        // Indexed by the enum value, so Int8, Int16 and Int32 must stay 2, 3 and 4. Int64 lies
        // outside the table and is handled apart.
        static const char* const kNames[] = {"", "", "int8", "int16", "int32"};
        out_ += std::string(kind == ValueKind::Int64 ? "int64" : kNames[static_cast<int>(kind)]) + "(" +
                std::to_string(value) + ")";
    }

    void Text() {
        ValueKind kind = in_.NextValue();
        // Must be taken before ReadText, since the UTF-8 branch cuts the payload out of bytes_
        // from here.
        size_t start = in_.Position();
        StoredText text = in_.ReadText();
        if (kind == ValueKind::String || kind == ValueKind::LString) {
            // Plain text needs ASCII and the kind that fits its length: String up to 255 bytes,
            // LString from 256. A three-byte LString therefore prints as lstring('abc').
            bool plain = IsAscii(text.ansi) && (kind == ValueKind::LString) == (text.ansi.size() >= 256);
            out_ += plain ? Quote(text.ansi, true) : (kind == ValueKind::String ? "string(" : "lstring(") + Quote(text.ansi, true) + ")";
            return;
        }
        // For UTF8String the raw bytes after the five-byte header are used, because a conversion
        // could change malformed sequences.
        std::string utf8 = kind == ValueKind::UTF8String
                               ? std::string(reinterpret_cast<const char*>(bytes_.data() + start + 5), in_.Position() - start - 5)
                               : WideToUtf8(text.utf16);
        FormWriter canonical;
        canonical.WriteText(utf8);
        bool plain = IsValidUtf8(utf8) && static_cast<ValueKind>(canonical.Bytes()[0]) == kind;
        if (plain) {
            out_ += Quote(utf8, false);
        } else {
            // Invalid UTF-8 has all its high bytes escaped; valid text stays readable and only
            // names its kind.
            out_ += (kind == ValueKind::WString ? "wstring(" : "utf8string(") + Quote(utf8, !IsValidUtf8(utf8)) + ")";
        }
    }

    // Also handles False, True, Nil and Null, which ReadIdent returns as words. The bare word is
    // printed only if the writer would store it under the same kind and it is a dotted identifier.
    void Identifier() {
        ValueKind kind = in_.NextValue();
        std::string ident = in_.ReadIdent();
        FormWriter canonical;
        canonical.WriteIdent(ident);
        if (static_cast<ValueKind>(canonical.Bytes()[0]) == kind && IsIdentifier(ident, true)) {
            out_ += ident;
        } else {
            out_ += "ident(" + Quote(ident, true) + ")";
        }
    }

    void Collection(int depth) {
        in_.ReadCollectionStart();
        out_ += "collection {";
        bool any = false;
        while (!in_.EndOfList()) {
            any = true;
            out_ += "\n";
            Indent(depth + 1);
            out_ += "item ";
            ValueKind next = in_.NextValue();
            // The number before an item is optional, so the kind is checked first. An Int64 is not
            // accepted as one.
            if (next == ValueKind::Int8 || next == ValueKind::Int16 || next == ValueKind::Int32) {
                out_ += std::to_string(in_.ReadInteger()) + " ";
            }
            in_.ReadCollectionItemStart();
            out_ += "{\n";
            Properties(depth + 2);
            Indent(depth + 1);
            out_ += "}";
        }
        in_.ReadListEnd();
        // An empty collection closes on the same line, as "collection { }".
        if (any) {
            out_ += "\n";
            Indent(depth);
        } else {
            out_ += " ";
        }
        out_ += "}";
    }

    // Both listing methods append to out_ only after their check has passed, so a refused payload
    // leaves nothing behind and can go on to the next form.
    void Binary(const std::string& path, int depth) {
        std::vector<uint8_t> bytes = in_.ReadBinary();
        if (LastSegmentIs(path, "Data")) {
            if (ListItems(bytes, depth) || Tree(bytes, depth)) return;
        }
        out_ += "binary('";
        // A space follows every 32 bytes if more come: 40 bytes give 64 digits, a space and 16
        // digits.
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (i && i % 32 == 0) out_ += " ";
            out_ += Hex(bytes[i]);
        }
        out_ += "')";
    }

    // Payloads print as listings only when encoding the listing gives the same bytes.
    bool Tree(const std::vector<uint8_t>& bytes, int depth) {
        std::vector<TreeNodeData> nodes;
        try {
            nodes = DecodeTreeItems(bytes);
            if (EncodeTreeItems(nodes) != bytes) return false;
        } catch (const std::exception&) {
            return false;
        }
        out_ += "tree {\n";
        // Stack of the node indexes whose brace is still open. A node first closes braces until
        // its parent is on top, or all of them if its parent is not on the stack. For A with child
        // B, then a root C: A is pushed, B prints one level deeper, and C pops A and writes its
        // "}".
        std::vector<int> open;
        for (size_t i = 0; i < nodes.size(); ++i) {
            while (!open.empty() && open.back() != nodes[i].parent) {
                // Popped before indenting, so the brace lines up with the line of its node.
                open.pop_back();
                Indent(depth + 1 + static_cast<int>(open.size()));
                out_ += "}\n";
            }
            const TreeNodeData& n = nodes[i];
            Indent(depth + 1 + static_cast<int>(open.size()));
            out_ += "node " + Quote(n.text, true) + " image " + std::to_string(n.imageIndex) + " selected " +
                    std::to_string(n.selectedIndex) + " state " + std::to_string(n.stateIndex) + " overlay " +
                    std::to_string(n.overlayIndex) + " data " + std::to_string(n.data);
            // A leaf opens no brace, so it must not be pushed.
            if (n.childCount > 0) {
                out_ += " {";
                open.push_back(static_cast<int>(i));
            }
            out_ += "\n";
        }
        while (!open.empty()) {
            open.pop_back();
            Indent(depth + 1 + static_cast<int>(open.size()));
            out_ += "}\n";
        }
        Indent(depth);
        out_ += "}";
        return true;
    }

    bool ListItems(const std::vector<uint8_t>& bytes, int depth) {
        std::vector<ListItemData> items;
        try {
            // A decoding exception just means that the payload is not in this format, so it is
            // caught and the next form is tried.
            items = DecodeListItems(bytes);
            if (EncodeListItems(items) != bytes) return false;
        } catch (const std::exception&) {
            return false;
        }
        out_ += "listitems {\n";
        for (const ListItemData& item : items) {
            Indent(depth + 1);
            out_ += "item " + Quote(item.caption, true) + " image " + std::to_string(item.imageIndex) + " state " +
                    std::to_string(item.stateIndex) + " overlay " + std::to_string(item.overlayIndex) + " data " +
                    std::to_string(item.data);
            if (!item.subItems.empty()) {
                out_ += " {\n";
                for (size_t k = 0; k < item.subItems.size(); ++k) {
                    Indent(depth + 2);
                    // Relies on the decoder giving subItemImages an entry for each sub item.
                    out_ += "sub " + Quote(item.subItems[k], true) + " image " + std::to_string(item.subItemImages[k]) + "\n";
                }
                Indent(depth + 1);
                out_ += "}";
            }
            out_ += "\n";
        }
        Indent(depth);
        out_ += "}";
        return true;
    }

    const std::vector<uint8_t>& bytes_;
    FormReader in_;
    std::string out_;
};

}  // namespace

// The text is returned only after a complete pass, so an exception leaves the caller with no
// partial dump.
std::string DumpForm(const std::vector<uint8_t>& description) { return Dumper(description).Run(); }
