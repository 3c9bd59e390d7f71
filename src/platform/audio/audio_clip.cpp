/*
 * Turns the JSON clip table of an assets folder into shared clip handles looked up by name. Get
 * parses a folder's table on the first request and keeps the table and its error text in static
 * maps for later ones. FindAudioClip logs a miss and returns an empty clip, while FieldCodec::Set,
 * used for scene data, returns the miss as an error.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace eng {

using json = nlohmann::json;

namespace {
// Name() returns a reference, so an unset handle needs a string that outlives the call.
const std::string kNoName;
constexpr const char* kTablePath = "audio/clips.json";
}  // namespace

const std::string& AudioClip::Name() const { return data_ ? data_->name : kNoName; }

std::string AudioClipTable::Parse(const std::string& text, const std::string& label, AudioClipTable& out) {
  // The last two arguments make a syntax error come back as a discarded value instead of an
  // exception, and allow comments in the file.
  json doc = json::parse(text, nullptr, false, true);
  if (doc.is_discarded()) return label + ": not valid JSON";
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object()) {
    return label + ": expected {\"clips\": {name: {...}}}";
  }
  // Filled separately and moved to out at the end, so a bad entry anywhere leaves out as it was.
  AudioClipTable table;
  for (auto it = doc["clips"].begin(); it != doc["clips"].end(); ++it) {
    const std::string at = label + ": clip \"" + it.key() + "\"";
    const json& c = it.value();
    if (!c.is_object()) return at + ": must be an object";
    auto data = std::make_shared<AudioClipData>();
    data->name = it.key();
    for (auto f = c.begin(); f != c.end(); ++f) {
      if (f.key() == "file") {
        if (!f->is_string() || !SceneLoader::IsSafeName(f->get<std::string>())) {
          return at + ": \"file\" must be a path inside the assets folder";
        }
        data->file = f->get<std::string>();
      } else if (f.key() == "length") {
        if (!f->is_number() || !std::isfinite(f->get<double>()) || f->get<double>() < 0) {
          return at + ": \"length\" must be a number of seconds, 0 or more";
        }
        data->length = f->get<double>();
      } else {
        return at + ": unknown key \"" + f.key() + "\"";
      }
    }
    // A length still at -1 was not given: {"file": "a.ogg"} passes with -1, {"length": 0} passes
    // too, and {} is refused.
    if (data->file.empty() && data->length < 0) return at + ": a clip without a file needs a \"length\"";
    table.clips_[data->name] = std::move(data);
  }
  out = std::move(table);
  return {};
}

const AudioClipTable& AudioClipTable::Get(const std::string& assetsDir, std::string& error) {
  static std::mutex mutex;
  // std::map keeps its elements in place when others are added, so returned references stay valid
  // after the lock is released.
  static std::map<std::string, AudioClipTable> tables;
  static std::map<std::string, std::string> errors;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = tables.find(assetsDir); it != tables.end()) {
    error = errors[assetsDir];
    return it->second;
  }
  // The entry exists before the file is read, so a missing or bad file leaves an empty table that
  // is found next time: the error is repeated and the disk is not tried again.
  AudioClipTable& table = tables[assetsDir];
  std::ifstream in(assetsDir + "/" + kTablePath, std::ios::binary);
  if (!in) {
    errors[assetsDir] = error = std::string(kTablePath) + ": clip table not found";
    return table;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  errors[assetsDir] = error = Parse(ss.str(), kTablePath, table);
  return table;
}

AudioClip AudioClipTable::Find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? AudioClip{} : AudioClip(it->second);
}

std::vector<std::string> AudioClipTable::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, data] : clips_) out.push_back(name);
  return out;
}

AudioClip FindAudioClip(const std::string& name) {
  std::string error;
  const AudioClipTable& table = AudioClipTable::Get(Engine::Current().Config().assetsDir, error);
  AudioClip clip = table.Find(name);
  // Once per name: code that plays a missing clip every time would fill the log.
  static std::set<std::string> warned;
  if (!clip && warned.insert(name).second) {
    Log::Error(error.empty() ? "unknown audio clip \"" + name + "\" (not in audio/clips.json)" : error);
  }
  return clip;
}

// The field changes on success or null; on an error it keeps its old clip.
std::string FieldCodec<AudioClip>::Set(AudioClip& field, const json& value, LoadContext&) {
  if (value.is_null()) {
    field = {};
    return {};
  }
  if (!value.is_string()) return "expected an audio clip name";
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return "no engine to look the clip up";
  std::string error;
  const AudioClipTable& table = AudioClipTable::Get(engine->Config().assetsDir, error);
  if (!error.empty()) return error;
  AudioClip clip = table.Find(value.get<std::string>());
  if (!clip) return "unknown audio clip \"" + value.get<std::string>() + "\" (not in audio/clips.json)";
  field = std::move(clip);
  return {};
}

}  // namespace eng
