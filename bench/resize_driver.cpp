// Resize figure: runs Tamarin1's window (resize_tamarin.exe) and the hand-written
// one (raw_form.exe --resize) through the same cycle of 200 sizes, alternately,
// each run in a fresh process, and prints the medians of each and their ratio.
// Not a test: it prints figures.
//
//   resize_driver [runs]     (default 5; both programs are found beside the driver)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ends the whole driver with code 2, the same code as wrong usage. The number shown is whatever
// GetLastError holds at that moment, so it bears on the cause only when a Windows call has just
// failed.
[[noreturn]] void Fail(const std::wstring& what) {
    std::fwprintf(stderr, L"resize_driver: %ls (error %lu)\n", what.c_str(), GetLastError());
    std::exit(2);
}

// Keeps the driver's own path up to and including its last separator and appends the name:
// C:\out\resize_driver.exe gives C:\out\raw_form.exe. Without a separator npos + 1 wraps to 0, so
// the name stands alone.
std::wstring Beside(const wchar_t* name) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Runs the command line and returns what it printed, failing unless it ended with 0.
std::string Output(const std::wstring& commandLine) {
    // TRUE makes both pipe ends inheritable; the child needs that for its standard output.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) Fail(L"no pipe");
    // The read end belongs to the driver alone, so it is taken out of inheritance before the child
    // starts.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, hence a modifiable copy.
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        Fail(L"cannot start " + commandLine);
    }
    // Must come before the reading: while the driver holds a write end itself, ReadFile never
    // reports the end of the pipe and the loop would hang.
    CloseHandle(writeEnd);
    std::string text;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(readEnd);
    // Waiting comes after the pipe is drained, since a child blocked on a full pipe would never
    // end.
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starts as a failure, so that an exit code that cannot be read is not taken for success.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (code != 0) Fail(commandLine + L" ended with " + std::to_wstring(code));
    return text;
}

using Figures = std::map<std::string, std::vector<double>>;

// Adds the "name=value" fields of one run's line.
void Collect(const std::wstring& commandLine, Figures& figures) {
    std::istringstream fields(Output(commandLine));
    std::string field;
    int count = 0;
    while (fields >> field) {
        // "ms_per_step=1.25" has its sign at index 11, which gives the key "ms_per_step" and the
        // value 1.25. Words without a sign are passed over.
        const size_t equals = field.find('=');
        if (equals == std::string::npos) continue;
        figures[field.substr(0, equals)].push_back(std::atof(field.c_str() + equals + 1));
        ++count;
    }
    // The five are the names in kFields. Only their number is checked here; a wrong name surfaces
    // in Print, where at() throws.
    if (count != 5) Fail(commandLine + L" printed no figures");
}

// Takes a copy, so sorting leaves the caller's order alone. Needs at least one value, which the
// check on runs in wmain ensures. 3, 1, 2 gives 2; 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* const kFields[] = {"ms_per_step", "resize_ms", "paint_ms", "windows_painted_per_step",
                               "paints_per_step"};

void Print(const char* name, const Figures& figures) {
    std::printf("%-9s", name);
    for (const char* field : kFields) {
        const std::vector<double>& values = figures.at(field);
        std::printf("  %s %.2f (%.2f..%.2f)", field, Median(values), *std::min_element(values.begin(), values.end()),
                    *std::max_element(values.begin(), values.end()));
    }
    std::printf("\n");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // _wtoi returns 0 for text that is no number, so such an argument ends in the usage message
    // too.
    const int runs = argc > 1 ? _wtoi(argv[1]) : 5;
    if (argc > 2 || runs < 1) {
        std::fwprintf(stderr, L"usage: resize_driver [runs]   (runs at least 1)\n");
        return 2;
    }
    // The quotes keep a path with spaces in one piece, because CreateProcessW gets no separate
    // program name.
    const std::wstring tamarin = L"\"" + Beside(L"resize_tamarin.exe") + L"\"";
    const std::wstring raw = L"\"" + Beside(L"raw_form.exe") + L"\" --resize";
    Figures tamarinFigures, rawFigures;
    for (int i = 0; i < runs; ++i) {
        // Alternating order, so that neither program always runs right after the other.
        if (i % 2 == 0) {
            Collect(tamarin, tamarinFigures);
            Collect(raw, rawFigures);
        } else {
            Collect(raw, rawFigures);
            Collect(tamarin, tamarinFigures);
        }
    }
    std::printf("resize cycle of 200 sizes, %d runs each, median (min..max) per step:\n", runs);
    Print("Tamarin1", tamarinFigures);
    Print("raw_form", rawFigures);
    // Divides one median by the other instead of pairing runs: medians of 3 ms and 2 ms print
    // 1.500.
    std::printf("ratio Tamarin1 / raw_form: ms per step %.3f, windows painted per step %.3f\n",
                Median(tamarinFigures.at("ms_per_step")) / Median(rawFigures.at("ms_per_step")),
                Median(tamarinFigures.at("windows_painted_per_step")) /
                    Median(rawFigures.at("windows_painted_per_step")));
    return 0;
}
