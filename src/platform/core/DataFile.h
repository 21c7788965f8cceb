#pragma once
// Files the game appends to in its data folder (the log, the analytics file).
#include <cstdint>
#include <cstdio>
#include <string>

namespace cc {

/// Opens `path` for appending without ever blocking (a FIFO with no reader would block a
/// plain open forever) and only when it is a regular file; `size` gets its current length in
/// bytes. Returns null and the reason in `why` otherwise.
std::FILE* OpenRegularForAppend(const std::string& path, uint64_t* size, std::string* why);

}  // namespace cc
