#pragma once
// Reading a whole file that comes from outside the build (stores, settings, input scripts):
// only a regular file is read. Anything else at the path (a folder, a FIFO, a device) is
// refused before it is opened for reading, since opening a FIFO waits for a writer forever.

#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

// Reads `file` whole into `out`. Returns an empty text on success, else why, naming the file:
// missing, not a regular file, larger than `maxBytes`, or unreadable.
std::string ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& out);

// Why `file` is not a regular file ("is a folder", "is a FIFO", ...), empty when it is one (or
// does not exist). Symbolic links are followed.
std::string NotRegularFileReason(const std::filesystem::path& file);

}  // namespace eng
