// Text at the Win32 boundary: the wide API takes wchar_t, the library holds
// UTF-16 (char16_t), Shift-JIS 8-bit strings and UTF-8 messages.
#pragma once

#include <string>
#include <vector>

#include "classlib/codepage.h"
#include "text/utf8.h"

inline std::wstring ToWin(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string FromWin(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
inline std::wstring AnsiToWin(const std::string& ansi) { return ToWin(AnsiToWide(ansi)); }
inline std::string WinToAnsi(const std::wstring& text) { return WideToAnsi(FromWin(text)); }
inline std::wstring Utf8ToWin(const std::string& utf8) { return ToWin(Utf8ToWide(utf8)); }

class TStrings;
// A string list as the text of a multi-line edit: lines joined by CR LF.
std::wstring JoinLines(const TStrings& lines);
// The text of a multi-line edit as lines; CR LF, CR and LF all end a line.
std::vector<std::string> SplitLines(const std::wstring& text);
