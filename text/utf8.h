// UTF-8 <-> UTF-16 ("wide"), strict both ways. Decoding takes only the shortest form
// of a scalar value: an overlong form, an encoded surrogate, a value above U+10FFFF,
// a stray continuation byte and a cut sequence each give U+FFFD for their first byte,
// and decoding resumes at the next byte. Encoding writes a surrogate that is not half
// of a pair as U+FFFD.
#pragma once

#include <string>

std::u16string Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::u16string& wide);
