/*
 * Turns form text into a flat token vector in one forward pass. The scanning methods share one
 * cursor and one line counter: a look at the next character or two picks the scanner, which
 * consumes its own token and leaves the cursor just past it. Malformed input ends in FailAt, which
 * throws, so a caller gets either a full list closed by an End token or no list.
 */
#include "tools/formc/lexer.h"

#include <cctype>

#include "tools/formc/formtext.h"

void FailAt(const std::string& fileName, int line, const std::string& what) {
    throw FormSourceError(fileName + ":" + std::to_string(line) + ": " + what);
}

namespace {

// The cast is needed because isalpha is undefined for negative values other than EOF, and a plain
// char holding a UTF-8 byte may be negative.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a non-digit, and callers test the sign. 'b' gives 98 - 97 + 10 = 11.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Holds references to the source and the file name, so both must outlive it; the tokens own their
// text.
class Lexer {
public:
    Lexer(const std::string& source, const std::string& fileName) : s_(source), file_(fileName) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        for (;;) {
            SkipSpaceAndComments();
            if (i_ >= s_.size()) break;
            char c = s_[i_];
            if (IsNameStart(c)) {
                tokens.push_back(Name());
            } else if (IsDigit(c) || ((c == '-' || c == '+') && i_ + 1 < s_.size() && IsDigit(s_[i_ + 1]))) {
                // A sign joins the number only when a digit follows at once: -5 is one token,
                // while a lone '-' is an error.
                tokens.push_back(Number());
            } else if (c == '\'') {
                tokens.push_back(Text());
            } else if (std::string("={}()[],@").find(c) != std::string::npos) {
                tokens.push_back({TokenKind::Punct, std::string(1, c), line_});
                ++i_;
            } else {
                // Control characters are shown by code to keep the message readable. The cast
                // keeps bytes of 0x80 and above from comparing as negative and passing for control
                // characters.
                std::string shown = static_cast<unsigned char>(c) < 0x20
                                        ? "character code " + std::to_string(static_cast<int>(c))
                                        : "'" + std::string(1, c) + "'";
                FailAt(file_, line_, "unknown token starting with " + shown);
            }
        }
        tokens.push_back({TokenKind::End, "", line_});
        return tokens;
    }

private:
    // The one place where line_ advances: no token spans a newline, and the comment loop stops
    // before it so that the next round counts it.
    void SkipSpaceAndComments() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i_;
            } else if (c == '#') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else {
                break;
            }
        }
    }

    // Names may be dotted: property paths and references to other forms' components.
    Token Name() {
        // A dot is taken only if a name start follows, so Font.Style is one token. In "Font." the
        // name ends before the dot, which Run then rejects.
        size_t start = i_;
        while (i_ < s_.size() && (IsNameChar(s_[i_]) || (s_[i_] == '.' && i_ + 1 < s_.size() && IsNameStart(s_[i_ + 1]))))
            ++i_;
        return {TokenKind::Name, s_.substr(start, i_ - start), line_};
    }

    Token Number() {
        size_t start = i_;
        if (s_[i_] == '-' || s_[i_] == '+') ++i_;
        bool isFloat = false;
        // Run has ensured a digit here. compare clips at the end of the source, so a final lone 0
        // is just unequal.
        if (s_.compare(i_, 2, "0x") == 0 || s_.compare(i_, 2, "0X") == 0) {
            i_ += 2;
            size_t digits = i_;
            while (i_ < s_.size() && HexValue(s_[i_]) >= 0) ++i_;
            if (i_ == digits) FailAt(file_, line_, "bad number '" + s_.substr(start, i_ - start) + "': no hex digits");
        } else {
            while (i_ < s_.size() && IsDigit(s_[i_])) ++i_;
            if (i_ < s_.size() && s_[i_] == '.') {
                isFloat = true;
                ++i_;
                size_t digits = i_;
                while (i_ < s_.size() && IsDigit(s_[i_])) ++i_;
                if (i_ == digits) FailAt(file_, line_, "bad number '" + s_.substr(start, i_ - start) + "': digits must follow '.'");
            }
            if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
                isFloat = true;
                ++i_;
                if (i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+')) ++i_;
                size_t digits = i_;
                while (i_ < s_.size() && IsDigit(s_[i_])) ++i_;
                if (i_ == digits) FailAt(file_, line_, "bad number '" + s_.substr(start, i_ - start) + "': exponent without digits");
            }
        }
        // A number may not run into a name or a second dot: 12px fails with '12p' in the message
        // instead of splitting into two tokens. Only the form is checked here, not the range.
        if (i_ < s_.size() && (IsNameChar(s_[i_]) || s_[i_] == '.'))
            FailAt(file_, line_, "bad number '" + s_.substr(start, i_ - start + 1) + "'");
        return {isFloat ? TokenKind::Float : TokenKind::Integer, s_.substr(start, i_ - start), line_};
    }

    Token Text() {
        int startLine = line_;
        ++i_;
        std::string out;
        for (;;) {
            // A raw newline is an error, so a line break inside a text must be written as \n.
            // Other bytes are copied unchanged, which lets UTF-8 through.
            if (i_ >= s_.size() || s_[i_] == '\n') FailAt(file_, startLine, "unterminated text (a text must end with ' on its line)");
            char c = s_[i_++];
            if (c == '\'') break;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) FailAt(file_, startLine, "unterminated text");
            char e = s_[i_++];
            switch (e) {
                case '\'': out += '\''; break;
                case '\\': out += '\\'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'x': {
                    // Exactly two digits make one byte, not a code point: \x41 gives 4 * 16 + 1 =
                    // 65, and a third digit would be ordinary text.
                    int hi = i_ < s_.size() ? HexValue(s_[i_]) : -1;
                    int lo = i_ + 1 < s_.size() ? HexValue(s_[i_ + 1]) : -1;
                    if (hi < 0 || lo < 0) FailAt(file_, line_, "bad escape: \\x needs two hex digits");
                    out += static_cast<char>(hi * 16 + lo);
                    i_ += 2;
                    break;
                }
                default: FailAt(file_, line_, std::string("unknown escape \\") + e + " in text");
            }
        }
        return {TokenKind::Text, out, startLine};
    }

    const std::string& s_;
    const std::string& file_;
    size_t i_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<Token> Tokenize(const std::string& source, const std::string& fileName) {
    return Lexer(source, fileName).Run();
}
