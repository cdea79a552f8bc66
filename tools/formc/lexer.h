// Tokens of the form text source.
//
//   # a comment runs to the end of the line
//   TForm1 Form1 {                      a record: class name, component name, body
//     Left = 212                        a property entry: path = value
//     Caption = 'Form1'                 'text' (UTF-8; escapes \' \\ \n \r \t \xHH)
//     Font.Style = [fsBold]             a set; (a, b) is a list
//     TButton Button1 { ... }           a child record
//   }
#pragma once

#include <string>
#include <vector>

enum class TokenKind { Name, Integer, Float, Text, Punct, End };

struct Token {
    TokenKind kind;
    std::string text;  // the name, the number as written, the decoded text or the punctuation
    int line;
};

// Raises FormSourceError ("file:line: ...") on a character that starts no token,
// an unterminated text or a malformed number.
std::vector<Token> Tokenize(const std::string& source, const std::string& fileName);
