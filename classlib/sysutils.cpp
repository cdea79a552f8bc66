/*
 * Expands "%s" markers while copying the pattern byte by byte; once the arguments run out, later
 * markers stay as literal text.
 */
#include "classlib/sysutils.h"

std::string Format(const char* pattern, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && next != args.end()) {
            out += *next++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
