/*
 * Picks the data folder from the argument or the environment, creates it and returns its path,
 * absolute where possible.
 */
#include "platform/store/data_folder.h"

#include <cstdlib>

#include "platform/store/store_file.h"

namespace eng {

std::filesystem::path DefaultDataFolder() {
  // The base directory specification ignores relative XDG paths.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / kApplicationFolderName;
  }
  // Also reached when XDG_DATA_HOME is set but empty or relative.
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / kApplicationFolderName;
  }
  throw StoreError("no data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir)");
}

std::filesystem::path PrepareDataFolder(const std::string& dataDirArgument) {
  std::filesystem::path folder = dataDirArgument.empty() ? DefaultDataFolder() : std::filesystem::path(dataDirArgument);
  EnsureFolder(folder);
  std::error_code ec;
  auto absolute = std::filesystem::absolute(folder, ec);
  // An absolute path keeps its meaning if the working directory changes later. If it cannot be
  // formed, the folder is returned as given.
  return ec ? folder : absolute.lexically_normal();
}

}  // namespace eng
