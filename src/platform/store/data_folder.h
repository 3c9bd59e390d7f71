#pragma once
// Where the stores, the key and the analytics log live: the folder given by --data-dir, or the
// platform's per-application folder ($XDG_DATA_HOME/fuzzlet-kerflumps, else
// ~/.local/share/fuzzlet-kerflumps).

#include <filesystem>
#include <string>

namespace eng {

inline constexpr const char* kApplicationFolderName = "fuzzlet-kerflumps";

// The per-application folder from the environment; throws StoreError when neither
// XDG_DATA_HOME (absolute) nor HOME is set.
std::filesystem::path DefaultDataFolder();

// The folder to use: `dataDirArgument` when not empty (the app's --data-dir), else the default.
// Creates it owner-only when missing; throws StoreError naming the folder when that fails.
std::filesystem::path PrepareDataFolder(const std::string& dataDirArgument = {});

}  // namespace eng
