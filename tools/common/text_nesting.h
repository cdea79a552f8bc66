// A limit of the form text source, shared by the compiler and the dump.
#pragma once

// Records and values may nest at most this deep in the text source and in a dump.
inline constexpr int kMaxTextNesting = 200;
