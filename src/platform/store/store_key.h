#pragma once
// The per-installation key of the encrypted store: 32 random bytes in a small file beside the
// store, owner-only, created on first use.

#include <filesystem>

#include "platform/store/store_format.h"

namespace eng {

// Reads the key file, or creates it when missing. A key file that is not ours (wrong size or
// signature) is moved aside with a log line and a new key takes its place; the stores sealed
// under the old key then read as damaged and are moved aside in turn, so nothing is overwritten.
// A key file readable by others is made owner-only again. Throws StoreError when the file can be
// neither read nor created.
store_format::Key LoadOrCreateStoreKey(const std::filesystem::path& keyFile);

}  // namespace eng
