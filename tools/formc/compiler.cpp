// The parser of the text source; it writes the bytes as it goes.
//
// Values: 12, -12, 0x1F (smallest integer kind), 38840.9197591782 (80-bit float),
// 'text', Name (identifier), [a, b] (set), (v, v) (list),
// collection { item { Path = value ... } item 3 { ... } },
// tree { node 'text' image 0 selected 0 state -1 overlay -1 data 0 { child nodes } },
// listitems { item 'caption' image 0 state -1 overlay -1 data 0 { sub 'text' image -1 } },
// binary('54 50 46 30'), and explicit kinds for bytes that do not follow the encoding rules:
// int8(..) int16(..) int32(..) int64(..) single(..) currency(..) date(..) extended('hex')
// string('..') lstring('..') wstring('..') utf8string('..') ident('..').
// A record may start with @flags(n) and @position(n).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "stream/writer.h"
#include "text/utf8.h"
#include "tools/formc/formtext.h"
#include "tools/formc/lexer.h"

// FloatLiteral copies the first ten bytes of a long double straight into the output, which gives
// the right bytes only where the type has the 64-bit significand of the x87 format.
static_assert(std::numeric_limits<long double>::digits == 64, "the form compiler needs the x87 80-bit long double");

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A recursive-descent parser with no syntax tree: each method consumes the tokens of one construct
// and writes its bytes to out_ in source order, so the order of calls is the order of the output.
// Trees and list items are the exception, gathered whole and then encoded. An error leaves through
// Fail, which does not return, so Run hands out bytes only for a source that parsed to its end.
// The position and the output are not reset, so one object serves one Run.
class Parser {
public:
    Parser(std::vector<Token> tokens, const std::string& fileName) : t_(std::move(tokens)), file_(fileName) {}

    std::vector<uint8_t> Run() {
        out_.WriteSignature();
        if (Peek().kind == TokenKind::End) Fail(Peek(), "the source holds no record");
        Record(0);
        if (Peek().kind != TokenKind::End) {
            // A surplus '}' gets its own message, since it points to a brace mismatch rather than
            // to a second record.
            if (IsPunct(Peek(), "}")) Fail(Peek(), "unbalanced '}': no record is open here");
            Fail(Peek(), "only one root record is allowed; found " + Describe(Peek()) + " after it");
        }
        return out_.Bytes();
    }

private:
    // Looking past the end gives the last token again, so p_ + ahead may exceed the list. The list
    // must not be empty, or size() - 1 would wrap around; the loops below depend on its last token
    // being End.
    const Token& Peek(size_t ahead = 0) const { return t_[std::min(p_ + ahead, t_.size() - 1)]; }
    // The position stops at the last token, so repeated calls there return the same one. The
    // reference points into t_, which does not change while parsing, so callers may keep it across
    // later calls and use it for error positions.
    const Token& Next() {
        const Token& tok = t_[p_];
        if (p_ + 1 < t_.size()) ++p_;
        return tok;
    }
    static bool IsPunct(const Token& tok, const char* p) { return tok.kind == TokenKind::Punct && tok.text == p; }
    static bool IsName(const Token& tok, const char* name) { return tok.kind == TokenKind::Name && tok.text == name; }

    [[noreturn]] void Fail(const Token& at, const std::string& what) const { FailAt(file_, at.line, what); }

    static std::string Describe(const Token& tok) {
        switch (tok.kind) {
            case TokenKind::End: return "the end of the file";
            case TokenKind::Text: return "text '" + tok.text + "'";
            default: return "'" + tok.text + "'";
        }
    }

    // Consumes the token only if it matches. The context is a phrase that completes the error
    // message, so its wording has to fit there.
    void Expect(const char* punct, const std::string& context) {
        const Token& tok = Peek();
        if (!IsPunct(tok, punct)) {
            if (tok.kind == TokenKind::End)
                Fail(tok, std::string("unbalanced: end of file where '") + punct + "' should close " + context);
            Fail(tok, std::string("expected '") + punct + "' " + context + ", found " + Describe(tok));
        }
        Next();
    }

    // A depth of exactly 200 passes and 201 fails. The root record is at 0, the value of one of
    // its properties at 1, and a value in a list there at 2. The limit also bounds the recursion
    // of the parser.
    void Nest(const Token& at, int depth) const {
        if (depth > kMaxTextNesting) Fail(at, "nesting deeper than " + std::to_string(kMaxTextNesting) + " levels");
    }

    // A name or a 'text' standing for one (names that are not identifiers).
    std::string NameOrText(const char* what) {
        const Token& tok = Peek();
        if (tok.kind != TokenKind::Name && tok.kind != TokenKind::Text)
            Fail(tok, std::string("expected ") + what + ", found " + Describe(tok));
        return Next().text;
    }

    // A property and a child record can both begin with a name or a text, so the second token
    // decides: '=' makes it a property. Nothing is consumed.
    bool AtPropertyEntry() const {
        return (Peek().kind == TokenKind::Name || Peek().kind == TokenKind::Text) && IsPunct(Peek(1), "=");
    }

    // The output is the head, the properties, an end mark, the child records and a second end
    // mark. Both marks are written even when their lists are empty.
    void Record(int depth) {
        const Token& start = Peek();
        Nest(start, depth);
        RecordHead head;
        // Options may come in either order, and a repeated one replaces the earlier value.
        while (IsPunct(Peek(), "@")) {
            Next();
            const Token& what = Next();
            Expect("(", "after the record option");
            int64_t value = IntegerLiteral(Next());
            Expect(")", "after the record option's value");
            if (IsName(what, "flags")) {
                if (value < 0 || value > 15) Fail(what, "@flags takes a value from 0 to 15");
                head.flags = static_cast<uint8_t>(value);
            } else if (IsName(what, "position")) {
                if (value < INT32_MIN || value > INT32_MAX) Fail(what, "@position is out of the 32-bit range");
                head.hasPosition = true;
                head.position = static_cast<int32_t>(value);
            } else {
                Fail(what, "unknown record option " + Describe(what) + " (expected flags or position)");
            }
        }
        head.className = NameOrText("a class name to start a record");
        // The component name is optional: a '{' straight after the class name leaves head.name
        // unset.
        if (!IsPunct(Peek(), "{")) head.name = NameOrText("a component name or '{'");
        const Token& open = Peek();
        Expect("{", "to open the record of " + head.className);
        // The writer reports an overlong name without knowing the source position, so its
        // exception is turned into an error at the line where the record starts.
        try {
            out_.WriteRecordHead(head);
        } catch (const std::length_error& e) {
            Fail(start, e.what());
        }
        while (AtPropertyEntry()) Property(depth);
        // From here on the output takes child records, so a property found after a child is
        // refused below: its place has already been closed.
        out_.WriteListEnd();
        while (!IsPunct(Peek(), "}")) {
            if (Peek().kind == TokenKind::End)
                Fail(Peek(), "unbalanced: the '{' of " + head.className + " at line " + std::to_string(open.line) + " is not closed");
            Record(depth + 1);
            if (AtPropertyEntry()) Fail(Peek(), "property entries must come before the child records");
        }
        Next();
        out_.WriteListEnd();
    }

    // Called once AtPropertyEntry has held, so the first two tokens are known to be the path and
    // '='.
    void Property(int depth) {
        const Token& path = Next();
        Next();  // '='
        try {
            out_.WritePropertyPath(path.text);
        } catch (const std::length_error& e) {
            Fail(path, e.what());
        }
        // The value sits one level below the record or item that holds the property.
        Value(depth + 1);
    }

    int64_t IntegerLiteral(const Token& tok) const {
        if (tok.kind != TokenKind::Integer) Fail(tok, "expected an integer, found " + Describe(tok));
        // strtoll leaves errno alone on success, so an old ERANGE would otherwise look like an
        // overflow.
        errno = 0;
        char* end = nullptr;
        // The base is chosen here rather than left to strtoll, whose base 0 would read a leading
        // zero as octal: 010 means 10, and 0x10 means 16.
        bool hex = tok.text.find_first_of("xX") != std::string::npos;
        long long v = std::strtoll(tok.text.c_str(), &end, hex ? 16 : 10);
        if (errno == ERANGE || *end != '\0') Fail(tok, "bad number '" + tok.text + "': out of the 64-bit range");
        return v;
    }

    std::array<uint8_t, 10> FloatLiteral(const Token& tok) const {
        if (tok.kind != TokenKind::Float && tok.kind != TokenKind::Integer)
            Fail(tok, "expected a number, found " + Describe(tok));
        errno = 0;
        // Parsed directly as long double, because going through double would round the significand
        // from 64 bits to 53.
        long double v = std::strtold(tok.text.c_str(), nullptr);
        // ERANGE is also set for a number too small to represent. That one is kept as the tiny or
        // zero result, and only an overflow to infinity is refused.
        if (errno == ERANGE && std::isinf(v)) Fail(tok, "bad number '" + tok.text + "': out of range");
        std::array<uint8_t, 10> bytes;
        // Ten bytes hold the value; the rest of a long double is padding with no defined content.
        std::memcpy(bytes.data(), &v, 10);
        return bytes;
    }

    // Expects the kind's name to be consumed already; the token is passed in so that errors can
    // name the form.
    std::string TextArgument(const Token& kind) {
        Expect("(", ("after " + kind.text).c_str());
        const Token& tok = Next();
        if (tok.kind != TokenKind::Text) Fail(tok, kind.text + "(...) takes a 'text', found " + Describe(tok));
        Expect(")", ("to close " + kind.text + "(...)").c_str());
        return tok.text;
    }

    std::vector<uint8_t> HexArgument(const Token& kind) {
        std::string text = TextArgument(kind);
        std::vector<uint8_t> bytes;
        // Holds the high digit of a byte until the low one arrives, or -1 when none waits. '54'
        // gives 5 * 16 + 4 = 84. Blanks are skipped even between the two digits, so '5 4' gives
        // the same byte, and an empty text gives no bytes.
        int pending = -1;
        for (char c : text) {
            if (c == ' ' || c == '\n' || c == '\t') continue;
            int d = HexDigit(c);
            if (d < 0) Fail(kind, kind.text + "(...) holds a non-hex character '" + std::string(1, c) + "'");
            if (pending < 0) {
                pending = d;
            } else {
                bytes.push_back(static_cast<uint8_t>(pending * 16 + d));
                pending = -1;
            }
        }
        if (pending >= 0) Fail(kind, kind.text + "(...) holds an odd number of hex digits");
        return bytes;
    }

    // Both bounds are inclusive. The check comes before the caller's narrowing cast, so int8(128)
    // is an error and does not wrap to -128.
    int64_t IntegerArgument(const Token& kind, int64_t low, int64_t high) {
        Expect("(", ("after " + kind.text).c_str());
        const Token& tok = Next();
        int64_t v = IntegerLiteral(tok);
        if (v < low || v > high) Fail(tok, "bad number '" + tok.text + "': out of the range of " + kind.text);
        Expect(")", ("to close " + kind.text + "(...)").c_str());
        return v;
    }

    // The first token is only peeked at, because each branch consumes its own opening; depth is
    // the level of this value itself.
    void Value(int depth) {
        const Token& tok = Peek();
        Nest(tok, depth);
        switch (tok.kind) {
            case TokenKind::Integer: out_.WriteInteger(IntegerLiteral(Next())); return;
            case TokenKind::Float: out_.WriteExtendedBytes(FloatLiteral(Next())); return;
            case TokenKind::Text: out_.WriteText(Next().text); return;
            case TokenKind::End: Fail(tok, "unbalanced: the file ends where a value should be");
            case TokenKind::Name:
                // A word such as date is a value form only before '(' or '{'; alone it is an
                // ordinary identifier. This is unambiguous, since what may follow a finished
                // value, such as a comma, a closing bracket, a property or a child record, starts
                // with neither.
                if (IsPunct(Peek(1), "(") || IsPunct(Peek(1), "{")) return Constructed(depth);
                return Identifier(Next());
            case TokenKind::Punct:
                if (tok.text == "[") return Set();
                if (tok.text == "(") return List(depth);
                Fail(tok, "expected a value, found " + Describe(tok));
        }
    }

    // Turns the writer's length error into one that carries the source line, as Property does for
    // its path.
    void Identifier(const Token& tok) {
        try {
            out_.WriteIdent(tok.text);
        } catch (const std::length_error& e) {
            Fail(tok, e.what());
        }
    }

    // Members are gathered first because the writer takes the whole set at once. [] gives an empty
    // set, and a comma before the ']' is accepted.
    void Set() {
        Next();
        std::vector<std::string> members;
        while (!IsPunct(Peek(), "]")) {
            members.push_back(NameOrText("a set member or ']'"));
            if (!IsPunct(Peek(), "]")) Expect(",", "between set members");
        }
        Next();
        out_.WriteSet(members);
    }

    // Unlike a set, a list is written value by value as it is read, so values of different kinds
    // and nested lists need no buffer. A comma before the ')' is accepted here too.
    void List(int depth) {
        Next();
        out_.WriteListStart();
        while (!IsPunct(Peek(), ")")) {
            Value(depth + 1);
            if (!IsPunct(Peek(), ")")) Expect(",", "between list values");
        }
        Next();
        out_.WriteListEnd();
    }

    // Each form either consumes everything up to its closing bracket or fails. k refers to the
    // token's own text, so it stays valid while the arguments are parsed.
    void Constructed(int depth) {
        const Token& kind = Next();
        const std::string& k = kind.text;
        if (k == "collection") return Collection(depth);
        // The nodes are parsed to the end before anything is written, since the encoder takes the
        // complete list and its result goes out as one binary value.
        if (k == "tree") return out_.WriteBinary(EncodeTreeItems(TreeNodes()));
        if (k == "listitems") return out_.WriteBinary(EncodeListItems(ListItems()));
        if (k == "binary") return out_.WriteBinary(HexArgument(kind));
        if (k == "int8") return out_.WriteInt8(static_cast<int8_t>(IntegerArgument(kind, INT8_MIN, INT8_MAX)));
        if (k == "int16") return out_.WriteInt16(static_cast<int16_t>(IntegerArgument(kind, INT16_MIN, INT16_MAX)));
        if (k == "int32") return out_.WriteInt32(static_cast<int32_t>(IntegerArgument(kind, INT32_MIN, INT32_MAX)));
        if (k == "int64") return out_.WriteInt64(IntegerArgument(kind, INT64_MIN, INT64_MAX));
        // Takes the stored integer units, not an amount: a literal with a decimal point is not an
        // integer token and is refused.
        if (k == "currency") return out_.WriteCurrencyUnits(IntegerArgument(kind, INT64_MIN, INT64_MAX));
        // Both forms accept an integer token as well, so date(38840) needs no decimal point. The
        // date is given as a number, not as calendar text.
        if (k == "single" || k == "date") {
            Expect("(", ("after " + k).c_str());
            const Token& tok = Next();
            if (tok.kind != TokenKind::Float && tok.kind != TokenKind::Integer)
                Fail(tok, "expected a number, found " + Describe(tok));
            double v = std::strtod(tok.text.c_str(), nullptr);
            Expect(")", ("to close " + k + "(...)").c_str());
            return k == "single" ? out_.WriteSingle(static_cast<float>(v)) : out_.WriteDate(v);
        }
        if (k == "extended") {
            // The ten bytes go out exactly as given, with no decimal conversion that could change
            // a bit.
            std::vector<uint8_t> bytes = HexArgument(kind);
            if (bytes.size() != 10) Fail(kind, "extended(...) takes exactly 10 bytes");
            std::array<uint8_t, 10> exact;
            std::copy(bytes.begin(), bytes.end(), exact.begin());
            return out_.WriteExtendedBytes(exact);
        }
        if (k == "string") return out_.WriteAnsiText(TextArgument(kind));
        if (k == "lstring") return out_.WriteLString(TextArgument(kind));
        // The one text form that is decoded here: malformed UTF-8 in the source becomes U+FFFD,
        // while the other forms hand their bytes to the writer unchanged.
        if (k == "wstring") return out_.WriteWString(Utf8ToWide(TextArgument(kind)));
        if (k == "utf8string") return out_.WriteUtf8String(TextArgument(kind));
        if (k == "ident") {
            std::string name = TextArgument(kind);
            // The limit counts bytes, not characters: 128 letters of two bytes each make 256 and
            // are refused.
            if (name.size() > 255) Fail(kind, "identifier longer than 255 bytes");
            return out_.WriteIdentAsStored(name);
        }
        Fail(kind, "unknown value form '" + k + "'");
    }

    // Each collection costs two levels of nesting: one at depth 1 passes 2 to its properties,
    // whose values are then at 3. Every item has its own end mark, and the collection adds one
    // more after the last.
    void Collection(int depth) {
        Expect("{", "to open the collection");
        out_.WriteCollectionStart();
        while (!IsPunct(Peek(), "}")) {
            const Token& item = Next();
            if (!IsName(item, "item")) Fail(item, "expected 'item' or '}' in a collection, found " + Describe(item));
            // Stays empty when no number follows 'item', so the writer can tell an item without an
            // order value from one with the value 0.
            std::optional<int32_t> order;
            if (Peek().kind == TokenKind::Integer) {
                int64_t v = IntegerLiteral(Next());
                if (v < INT32_MIN || v > INT32_MAX) Fail(item, "the item's order value is out of the 32-bit range");
                order = static_cast<int32_t>(v);
            }
            Expect("{", "to open the collection item");
            out_.WriteCollectionItemStart(order);
            while (AtPropertyEntry()) Property(depth + 1);
            Expect("}", "to close the collection item (an item holds only property entries)");
            out_.WriteListEnd();
        }
        Next();
        out_.WriteListEnd();
    }

    // Reads "name value" pairs after a node or item caption until '{', '}' or a new entry.
    bool Field(const char* name, int32_t& target) {
        // A mismatch consumes nothing, which lets callers chain several Field calls with || and
        // try the next name on the same token.
        if (!IsName(Peek(), name)) return false;
        Next();
        const Token& tok = Next();
        int64_t v = IntegerLiteral(tok);
        if (v < INT32_MIN || v > INT32_MAX) Fail(tok, std::string("bad number: ") + name + " is out of the 32-bit range");
        target = static_cast<int32_t>(v);
        return true;
    }

    // Flattens the tree into a list in source order, each node holding the index of its parent, so
    // a parent comes before its children. For a { b } c the parents are -1, 0 and -1. It keeps its
    // own stack instead of recursing.
    std::vector<TreeNodeData> TreeNodes() {
        Expect("{", "to open the tree");
        std::vector<TreeNodeData> nodes;
        std::vector<int> open;  // indices of the nodes whose children are being listed
        for (;;) {
            // The same bracket closes the innermost open node or, when none is open, the tree
            // itself.
            if (IsPunct(Peek(), "}")) {
                Next();
                if (open.empty()) break;
                open.pop_back();
                continue;
            }
            const Token& node = Next();
            if (!IsName(node, "node")) Fail(node, "expected 'node' or '}' in a tree, found " + Describe(node));
            // This count starts afresh for each tree, whatever the depth of the value that holds
            // it: nodes may stand 200 levels deep, and one more level is refused.
            if (static_cast<int>(open.size()) >= kMaxTextNesting) Fail(node, "tree nested too deeply");
            if (Peek().kind != TokenKind::Text) Fail(Peek(), "a node starts with its 'text'");
            TreeNodeData data;
            data.text = Next().text;
            data.parent = open.empty() ? -1 : open.back();
            // Each pass reads one pair, so the fields may come in any order. A repeated field
            // takes the last value, and an omitted one keeps the default of the data type.
            while (Field("image", data.imageIndex) || Field("selected", data.selectedIndex) ||
                   Field("state", data.stateIndex) || Field("overlay", data.overlayIndex) || Field("data", data.data)) {
            }
            nodes.push_back(data);
            if (IsPunct(Peek(), "{")) {
                Next();
                // Indices are stored rather than pointers, because nodes may move its elements as
                // it grows.
                open.push_back(static_cast<int>(nodes.size() - 1));
            }
        }
        return nodes;
    }

    // Sub-items cannot hold further items, so two plain loops are enough and no depth check is
    // needed.
    std::vector<ListItemData> ListItems() {
        Expect("{", "to open the list items");
        std::vector<ListItemData> items;
        while (!IsPunct(Peek(), "}")) {
            const Token& item = Next();
            if (!IsName(item, "item")) Fail(item, "expected 'item' or '}' in list items, found " + Describe(item));
            if (Peek().kind != TokenKind::Text) Fail(Peek(), "an item starts with its 'caption'");
            ListItemData data;
            data.caption = Next().text;
            while (Field("image", data.imageIndex) || Field("state", data.stateIndex) ||
                   Field("overlay", data.overlayIndex) || Field("data", data.data)) {
            }
            if (IsPunct(Peek(), "{")) {
                Next();
                while (!IsPunct(Peek(), "}")) {
                    const Token& sub = Next();
                    if (!IsName(sub, "sub")) Fail(sub, "expected 'sub' or '}' in an item, found " + Describe(sub));
                    if (Peek().kind != TokenKind::Text) Fail(Peek(), "a sub-item starts with its 'text'");
                    data.subItems.push_back(Next().text);
                    // An image index is stored for every sub-item, -1 when none is given, so the
                    // two vectors stay equally long and match by position.
                    int32_t image = -1;
                    Field("image", image);
                    data.subItemImages.push_back(image);
                }
                Next();
            }
            items.push_back(std::move(data));
        }
        Next();
        return items;
    }

    std::vector<Token> t_;
    size_t p_ = 0;
    // Held by reference, so the file name must outlive the parser.
    const std::string& file_;
    FormWriter out_;
};

}  // namespace

// The parser is a temporary that ends with this statement, so its reference to fileName stays
// valid throughout. The whole source is split into tokens before parsing starts.
std::vector<uint8_t> CompileFormText(const std::string& source, const std::string& fileName) {
    return Parser(Tokenize(source, fileName), fileName).Run();
}
