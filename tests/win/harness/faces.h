// The faces the platform realises: the family a font comes out as, whether a face of a
// name is installed (or one the platform takes in its place), and the names as UTF-8.
#ifndef TAMARIN_TESTS_WIN_HARNESS_FACES_H
#define TAMARIN_TESTS_WIN_HARNESS_FACES_H

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

struct RealisedFace {
    std::wstring family;  // in this locale's names; empty for a face without outlines
    int height = 0;       // its text height
};

inline RealisedFace Realise(const LOGFONTW& wanted) {
    RealisedFace face;
    HFONT font = CreateFontIndirectW(&wanted);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<char> buffer(GetOutlineTextMetricsW(dc, 0, nullptr));
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (!buffer.empty() && GetOutlineTextMetricsW(dc, static_cast<UINT>(buffer.size()), metrics)) {
        const UINT_PTR offset = reinterpret_cast<UINT_PTR>(metrics->otmpFamilyName);
        face.family = reinterpret_cast<const wchar_t*>(buffer.data() + offset);
        face.height = metrics->otmTextMetrics.tmHeight;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return face;
}

inline RealisedFace Realise(const wchar_t* face, BYTE charset = SHIFTJIS_CHARSET, LONG height = -12) {
    LOGFONTW wanted{};
    wanted.lfHeight = height;
    wanted.lfCharSet = charset;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    return Realise(wanted);
}

inline int CALLBACK CountFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Whether a face of this very name is installed.
inline bool Installed(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    HDC dc = CreateCompatibleDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, CountFace, reinterpret_cast<LPARAM>(&found), 0);
    DeleteDC(dc);
    return found;
}

// The face a name is mapped onto (HKLM ... FontSubstitutes), or "" where none is.
inline std::wstring SubstituteOf(const wchar_t* face) {
    wchar_t pinned[LF_FACESIZE] = {};
    DWORD size = sizeof pinned;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", face,
                     RRF_RT_REG_SZ, nullptr, pinned, &size) != ERROR_SUCCESS)
        return L"";
    return pinned;
}

inline std::string Utf8(const std::wstring& text) {
    std::string result(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    result.resize(result.size() ? result.size() - 1 : 0);
    return result;
}

}  // namespace harness

#endif
