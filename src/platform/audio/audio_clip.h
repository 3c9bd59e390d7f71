#pragma once
// Audio clips by name, from the clip table assets/audio/clips.json:
//
//   {"clips": {"purr":   {"file": "sounds/purr.ogg", "length": 1.2},
//              "rumble": {"length": 3.0}}}          (no file: silent, but it has a length)
//
// "file" is a path under assets/ that the windowed backend plays when it exists; "length"
// (seconds) is required for a clip without a file and is what headless playback runs by.
// Scene data names a clip by its name; an unknown name fails the scene load.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/field_types.h"

namespace eng {

struct AudioClipData {
  std::string name;
  std::string file;     // under assets/, "" for none
  double length = -1;   // seconds; -1 when only the file knows
};

// A clip handle: a field type of components ("clip", "fuzzletSounds").
class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}
  bool IsSet() const { return data_ != nullptr; }
  explicit operator bool() const { return IsSet(); }
  const std::string& Name() const;
  const AudioClipData* Data() const { return data_.get(); }
  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

 private:
  std::shared_ptr<const AudioClipData> data_;
};

class AudioClipTable {
 public:
  // The table of an assets folder, read once; an unreadable or bad table is an error text.
  static const AudioClipTable& Get(const std::string& assetsDir, std::string& error);
  // Reads a table from text (label names it in errors).
  static std::string Parse(const std::string& text, const std::string& label, AudioClipTable& out);

  AudioClip Find(const std::string& name) const;
  size_t Size() const { return clips_.size(); }
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::shared_ptr<const AudioClipData>> clips_;
};

// A clip named in the current engine's clip table; an empty clip (logged) when unknown.
AudioClip FindAudioClip(const std::string& name);

template <>
struct FieldCodec<AudioClip> {
  static constexpr bool kHoldsRefs = false;
  static const char* TypeName() { return "audio clip"; }
  static std::string Set(AudioClip& field, const nlohmann::json& value, LoadContext& ctx);
};

}  // namespace eng
