#pragma once
// File work shared by the stores: whole-file reads, atomic replacement, moving damaged files aside.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

// A file operation that failed; the text names the file and the cause.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The steps of an atomic replacement, in order. Tests interrupt a save after each one.
enum class SaveStep { TempWritten, TempFlushed, BackupKept, Replaced, FolderFlushed };
using SaveStepHook = std::function<void(SaveStep)>;

// Replaces `target` with `bytes` so that a crash at any point leaves either the old or the new
// contents whole: the bytes go to "<target>.tmp" (owner-only), which is flushed and renamed
// over the target, then the folder is flushed. With keepBackup, the current target is first kept
// as "<target>.bak" (the last good copy). The hook, when set, runs after each step.
void ReplaceFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes, bool keepBackup,
                           const SaveStepHook& hook = {});

// The whole file; throws StoreError when it cannot be read or is larger than maxBytes.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes);

// Renames a damaged file to "<file>.damaged-<UTC time>[-n]" and returns the new path; an empty
// path when the rename failed (the file is then left in place).
std::filesystem::path MoveAside(const std::filesystem::path& file);

// Creates the folder (and its parents) when missing; a folder we create is owner-only.
// Throws StoreError naming the folder when it cannot be made or is not a folder.
void EnsureFolder(const std::filesystem::path& folder);

std::filesystem::path BackupPath(const std::filesystem::path& target);
std::filesystem::path TempPath(const std::filesystem::path& target);

}  // namespace eng
