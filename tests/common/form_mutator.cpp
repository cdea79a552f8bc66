#include "tests/common/form_mutator.h"

#include <algorithm>

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& original, std::mt19937& rng) {
    std::vector<uint8_t> bytes = original;
    // Draws once whatever n is, so that the sequence does not depend on the sizes met.
    auto below = [&rng](size_t n) { return static_cast<size_t>(rng() % (n == 0 ? 1 : n)); };
    switch (rng() % 3) {
        case 0:  // a few bit flips
            for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips)
                bytes[below(bytes.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:  // cut short
            bytes.resize(below(bytes.size()));
            break;
        default: {  // a piece of the description spliced in elsewhere
            const size_t from = below(bytes.size());
            const size_t length = 1 + below(std::min<size_t>(200, bytes.size() - from));
            const std::vector<uint8_t> piece(bytes.begin() + from, bytes.begin() + from + length);
            const size_t to = below(bytes.size());
            if (rng() % 2) bytes.erase(bytes.begin() + to, bytes.begin() + std::min(bytes.size(), to + length));
            bytes.insert(bytes.begin() + std::min(to, bytes.size()), piece.begin(), piece.end());
        }
    }
    return bytes;
}
