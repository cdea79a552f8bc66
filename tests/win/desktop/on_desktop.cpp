// on_desktop NAME PROGRAM [ARGUMENTS...]: starts PROGRAM on the desktop NAME (made if
// there is none; under Wine a desktop other than the default one is a window of its
// own, the size HKCU\Software\Wine\Explorer\Desktops gives for NAME), waits for it and
// ends with its exit code. scripts/run.sh --desktop starts Tamarin1 through it, so that
// the code it reports is the program's, not the desktop's.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line after the first two words (this program and NAME), as it was given.
const wchar_t* AfterTwoWords(const wchar_t* line) {
    for (int word = 0; word < 2; ++word) {
        while (*line == L' ' || *line == L'\t') ++line;
        bool quoted = false;
        for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line)
            if (*line == L'"') quoted = !quoted;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: on_desktop NAME PROGRAM [ARGUMENTS...]\n");
        return 125;
    }
    std::wstring desktop = argv[1];
    HDESK handle = CreateDesktopW(desktop.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!handle) {
        std::fprintf(stderr, "on_desktop: the desktop \"%ls\" cannot be made (error %lu)\n", desktop.c_str(),
                     GetLastError());
        return 125;
    }
    std::wstring command = AfterTwoWords(GetCommandLineW());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktop.data();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "on_desktop: \"%ls\" cannot be started on the desktop \"%ls\" (error %lu)\n",
                     command.c_str(), desktop.c_str(), GetLastError());
        CloseDesktop(handle);
        return 125;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 125;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseDesktop(handle);
    return static_cast<int>(code);
}
