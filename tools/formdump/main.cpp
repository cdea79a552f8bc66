// formdump <file> [-o <output.form>]: prints a form description as text source.
// The file is either the description itself ("TPF0" first) or a PE executable
// whose RCDATA resource TFORM1 holds it.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "stream/error.h"
#include "tools/formdump/formdump.h"

int main(int argc, char** argv) {
    // Accepts one argument, or three with -o in the middle. Exit code 2 means wrong usage, 1 any
    // reported failure.
    if (!(argc == 2 || (argc == 4 && std::string(argv[2]) == "-o"))) {
        std::cerr << "usage: formdump <TPF0 file or PE executable> [-o <output.form>]\n";
        return 2;
    }
    std::string input = argv[1];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": cannot open the file\n";
        return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    try {
        if (LooksLikePE(bytes)) {
            auto description = FindRcData(bytes, "TFORM1");
            if (!description) {
                std::cerr << input << ": the executable holds no RCDATA resource TFORM1\n";
                return 1;
            }
            // From here on both kinds of input are the same: bytes holds just the description. A
            // file that is not PE goes to DumpForm as it is.
            bytes = std::move(*description);
        }
        text = DumpForm(bytes);
    } catch (const DumpError& e) {
        std::cerr << input << ": " << e.what() << "\n";
        return 1;
    } catch (const StreamError& e) {
        std::cerr << input << ": " << e.what() << "\n";
        return 1;
    }
    if (argc == 4) {
        // Opened only after the dump has succeeded, so bad input leaves an existing output file
        // alone. Binary mode keeps the newlines as written.
        std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
        if (!(out << text).flush()) {
            std::cerr << argv[3] << ": cannot write the file\n";
            return 1;
        }
    } else {
        std::cout << text;
    }
    return 0;
}
