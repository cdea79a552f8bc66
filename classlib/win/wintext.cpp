/*
 * Converts between string lists and edit text; a list holding one empty string joins to empty
 * text, which splits back into no lines.
 */
#include "classlib/win/wintext.h"

#include "classlib/classes.h"

std::wstring JoinLines(const TStrings& lines) {
    std::wstring text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i) text += L"\r\n";
        text += AnsiToWin(lines.Get(i));
    }
    return text;
}

std::vector<std::string> SplitLines(const std::wstring& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    // The index runs one past the end so that the last line is stored without a line break after
    // it.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != L'\r' && text[i] != L'\n') continue;
        lines.push_back(WinToAnsi(text.substr(start, i - start)));
        if (i + 1 < text.size() && text[i] == L'\r' && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    return lines;
}
