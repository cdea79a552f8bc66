/*
 * Sends input batches, turning the reader's runtime_error into text that a storm can report, and
 * finds rectangle centres.
 */
#include "tests/win/frame/storm_input.h"

#include <stdexcept>

std::string Send(const std::vector<INPUT>& inputs) {
    try {
        winread::Send(inputs);
        return "";
    } catch (const std::runtime_error& e) {
        return std::string(e.what()) + "\n";
    }
}

POINT Center(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
