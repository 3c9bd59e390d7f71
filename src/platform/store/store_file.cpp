/*
 * Replaces a file so that an interruption leaves either the old or the new content under its name,
 * never a partly written one. ReplaceFileAtomically writes and flushes a temporary file beside the
 * target, keeps the old target as a backup if asked, renames the temporary over the target and
 * flushes the folder. The order matters: each step relies on the one before it being complete.
 * Failed system calls on this path throw StoreError, while MoveAside reports a failed rename with
 * an empty path.
 */
#include "platform/store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/core/regular_file.h"

namespace eng {
namespace {

// Reads errno, so call it right after the system call that failed, before another can overwrite
// it.
std::string Why(const std::filesystem::path& file, const char* what) {
  return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

// Owns one descriptor and closes it on every way out, exceptions included; copying is barred
// because two owners would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  // Closing can report a late write error; callers that wrote check it.
  int Close() {
    const int rc = ::close(fd_);
    // Cleared even when close fails, so the destructor does not close a number that may already
    // belong to another file.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

void WriteAll(int fd, const uint8_t* data, size_t size, const std::filesystem::path& file) {
  while (size > 0) {
    // write may take only part of the data: if 4096 of 10000 bytes go out, the pointer moves on
    // and the loop continues with the other 5904.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      throw StoreError(Why(file, "cannot write"));
    }
    data += n;
    size -= size_t(n);
  }
}

// A rename is recorded in the folder, not in the file, so the folder needs its own flush to
// survive a power loss. A bare file name has an empty parent path, which stands for the current
// folder.
void FlushFolder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0) throw StoreError(Why(folder, "cannot open folder"));
  if (::fsync(dir.Get()) != 0) throw StoreError(Why(folder, "cannot flush folder"));
}

// The current target becomes the backup without a moment where the target is missing:
// a second link to it replaces the backup by rename. Falls back to a copy where links fail.
void KeepBackup(const std::filesystem::path& target) {
  const auto backup = BackupPath(target);
  // For "editor.store" this is "editor.store.bak.tmp"; the old backup stays in place until the
  // final rename.
  const auto linkName = std::filesystem::path(backup.string() + ".tmp");
  ::unlink(linkName.c_str());
  if (::link(target.c_str(), linkName.c_str()) != 0) {
    if (errno == ENOENT) return;  // nothing to keep yet
    std::vector<uint8_t> bytes = ReadWholeFile(target, SIZE_MAX);
    Fd fd(::open(linkName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.Get() < 0) throw StoreError(Why(linkName, "cannot create"));
    WriteAll(fd.Get(), bytes.data(), bytes.size(), linkName);
    // Flushed before the rename, so the old backup is not given up for a copy that has yet to
    // reach the disk.
    if (::fsync(fd.Get()) != 0 || fd.Close() != 0) throw StoreError(Why(linkName, "cannot flush"));
  }
  // If an interrupted save already made the backup a link to this same target, rename does nothing
  // and leaves the extra name behind; the unlink above removes it next time.
  if (::rename(linkName.c_str(), backup.c_str()) != 0) throw StoreError(Why(backup, "cannot replace"));
}

}  // namespace

std::filesystem::path BackupPath(const std::filesystem::path& target) { return target.string() + ".bak"; }
std::filesystem::path TempPath(const std::filesystem::path& target) { return target.string() + ".tmp"; }

void ReplaceFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes, bool keepBackup,
                           const SaveStepHook& hook) {
  const auto temp = TempPath(target);
  ::unlink(temp.c_str());  // a leftover of an interrupted save
  {
    // O_EXCL insists on a new file, and mode 0600 keeps it to its owner.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.Get() < 0) throw StoreError(Why(temp, "cannot create"));
    WriteAll(fd.Get(), bytes.data(), bytes.size(), temp);
    if (hook) hook(SaveStep::TempWritten);
    // Without this flush the rename could reach the disk before the data, leaving an empty or
    // short target after a crash.
    if (::fsync(fd.Get()) != 0) throw StoreError(Why(temp, "cannot flush"));
    if (fd.Close() != 0) throw StoreError(Why(temp, "cannot close"));
  }
  if (hook) hook(SaveStep::TempFlushed);
  // Done only once the new content is safely on disk, so a full disk has failed by now with the
  // old backup untouched.
  if (keepBackup) {
    KeepBackup(target);
    if (hook) hook(SaveStep::BackupKept);
  }
  // Both names are in one folder, hence on one file system, which rename needs in order to replace
  // in a single step.
  if (::rename(temp.c_str(), target.c_str()) != 0) throw StoreError(Why(target, "cannot replace"));
  if (hook) hook(SaveStep::Replaced);
  FlushFolder(target.parent_path());
  if (hook) hook(SaveStep::FolderFlushed);
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes) {
  std::string text;
  if (std::string error = ReadRegularFile(file, maxBytes, text); !error.empty()) throw StoreError(error);
  return {text.begin(), text.end()};
}

std::filesystem::path MoveAside(const std::filesystem::path& file) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::filesystem::path aside = file.string() + ".damaged-" + stamp;
  // Files set aside within the same second get -1, -2 and so on, since rename would silently
  // overwrite an earlier one.
  for (int n = 1; std::filesystem::exists(aside); ++n) {
    aside = file.string() + ".damaged-" + stamp + "-" + std::to_string(n);
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) return {};
  return aside;
}

void EnsureFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // An existing folder keeps the permissions it has.
  if (std::filesystem::is_directory(folder, ec)) return;
  if (std::filesystem::exists(folder, ec)) throw StoreError(folder.string() + " exists and is not a folder");
  // Creates missing parents as well, but the owner-only mode below is applied to the last folder
  // alone.
  std::filesystem::create_directories(folder, ec);
  if (ec) throw StoreError("cannot create folder " + folder.string() + ": " + ec.message());
  ::chmod(folder.c_str(), 0700);
}

}  // namespace eng
