// formc <input.form> -o <output.bin>: compiles a form text source into form description bytes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/formc/formtext.h"

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a failed read, compilation or write.
    if (argc != 4 || std::string(argv[2]) != "-o") {
        std::cerr << "usage: formc <input.form> -o <output.bin>\n";
        return 2;
    }
    std::string input = argv[1], output = argv[3];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": cannot open the file\n";
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    try {
        // Compilation finishes before the output is opened, so a source error leaves an existing
        // output file untouched.
        std::vector<uint8_t> bytes = CompileFormText(source.str(), input);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The flush pushes buffered bytes out, so a late write error shows here and not unnoticed
        // in the destructor. The incomplete file is then removed.
        if (!out.flush()) {
            std::cerr << output << ": cannot write the file\n";
            std::remove(output.c_str());
            return 1;
        }
    } catch (const FormSourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
