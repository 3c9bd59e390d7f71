/*
 * Keeps a name and a 32-bit mask for each layer, where bit b of row a says whether a and b meet.
 * SetMeets writes both rows of a pair, so the relation stays symmetric. Lookups answer
 * out-of-range layers with an empty name, false or 0 instead of indexing the arrays. LoadFile
 * passes its text to LoadText, which fills a separate table and replaces this one only after the
 * whole document has been accepted.
 */
#include "platform/physics/layer_table.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace eng {
namespace {
// LayerName returns a reference, so its answer for a bad layer needs an object that outlives the
// call.
const std::string kNoName;

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
}  // namespace

LayerTable::LayerTable() {
  names_[0] = "Default";
  masks_.fill(kAllLayers);
}

const std::string& LayerTable::LayerName(int layer) const {
  return ValidLayer(layer) ? names_[static_cast<size_t>(layer)] : kNoName;
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first
  // unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (names_[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

// Each found name sets the bit of its layer: names on layers 8 and 10 give 0x100 | 0x400 = 0x500.
// If no name is known the result is 0.
uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("physics: no layer named \"" + std::string(name) + "\"");
      continue;
    }
    mask |= 1u << layer;
  }
  return mask;
}

bool LayerTable::Meets(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  // Both layers are checked first, which also keeps the shift below 32.
  return (masks_[static_cast<size_t>(a)] >> b) & 1u;
}

// An out-of-range layer changes nothing. With a equal to b, both calls write the same bit, which
// decides whether a layer meets itself.
void LayerTable::SetMeets(int a, int b, bool meets) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto set = [meets](uint32_t& mask, int bit) {
    if (meets) mask |= 1u << bit;
    else mask &= ~(1u << bit);
  };
  set(masks_[static_cast<size_t>(a)], b);
  set(masks_[static_cast<size_t>(b)], a);
}

uint32_t LayerTable::CollisionMask(int layer) const {
  return ValidLayer(layer) ? masks_[static_cast<size_t>(layer)] : 0;
}

// {"layers": {"8": "Ground", ...}, "ignore": [["Player", "Projectiles"], ...]}
// Layers are named by number; "ignore" lists pairs (by name or number) that never meet.
namespace {
// A value for an error text; never throws on text that is not UTF-8.
std::string Shown(const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
}  // namespace

std::string LayerTable::LoadText(std::string_view text, const std::string& sourceName) {
  nlohmann::json doc;
  try {
    // The last two arguments make the parser throw on errors and skip comments; the catch below
    // turns the exception into the returned text.
    doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {  // parse errors and numbers out of range
    return sourceName + ": " + e.what();
  }
  if (!doc.is_object()) return sourceName + ": the layer table must be an object";

  // Starts from the defaults, so a successful load also drops names and pairs set earlier, while
  // an early return leaves the current table as it was.
  LayerTable next;
  for (const auto& [key, value] : doc.items()) {
    if (key != "layers" && key != "ignore") return sourceName + ": unknown key \"" + key + "\"";
  }
  if (auto it = doc.find("layers"); it != doc.end()) {
    if (!it->is_object()) return sourceName + ": \"layers\" must map layer numbers to names";
    for (const auto& [key, value] : it->items()) {
      int layer = -1;
      try {
        size_t used = 0;
        layer = std::stoi(key, &used);
        // stoi stops at the first character that is not part of a number: "8x" yields 8 with one
        // of two characters used, and is refused.
        if (used != key.size()) layer = -1;
      } catch (const std::exception&) {
        layer = -1;
      }
      if (!ValidLayer(layer)) return sourceName + ": \"layers\": \"" + key + "\" is not a layer from 0 to 31";
      if (!value.is_string()) return sourceName + ": \"layers\": \"" + key + "\" must name the layer with a text";
      const std::string name = value.get<std::string>();
      // Layer 0 is already "Default" here, so giving that name to layer 3 is refused unless layer
      // 0 was renamed before. Several layers may have an empty name.
      if (!name.empty() && next.NameToLayer(name) >= 0 && next.NameToLayer(name) != layer) {
        return sourceName + ": \"layers\": the name \"" + name + "\" is used twice";
      }
      next.names_[static_cast<size_t>(layer)] = name;
    }
  }
  // Must come after "layers", because names in the pairs are looked up among those just read.
  if (auto it = doc.find("ignore"); it != doc.end()) {
    if (!it->is_array()) return sourceName + ": \"ignore\" must be a list of layer pairs";
    for (size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& pair = (*it)[i];
      const std::string where = sourceName + ": \"ignore\" entry " + std::to_string(i);
      if (!pair.is_array() || pair.size() != 2) return where + " must be a pair of layers";
      int layers[2];
      for (size_t k = 0; k < 2; ++k) {
        const nlohmann::json& v = pair[k];
        if (v.is_number_integer()) {
          layers[k] = v.get<int>();
          if (!ValidLayer(layers[k])) return where + ": " + Shown(v) + " is not a layer from 0 to 31";
        } else if (v.is_string()) {
          layers[k] = next.NameToLayer(v.get<std::string>());
          if (layers[k] < 0) return where + ": no layer named " + Shown(v);
        } else {
          return where + ": a layer is a number or a name";
        }
      }
      next.SetMeets(layers[0], layers[1], false);
    }
  }
  *this = next;
  return {};
}

// The path doubles as the source name, so parse errors begin with the file they came from.
std::string LayerTable::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path);
}

}  // namespace eng
