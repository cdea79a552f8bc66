// Damaged copies of a form description, the same for a seed on every platform: the
// host's loader tests and the Windows-side loading tests both draw from it.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

// A copy with a few bit flips, cut short, or with a piece of itself spliced in
// elsewhere (copied over or in front of another place). original must not be empty.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& original, std::mt19937& rng);
