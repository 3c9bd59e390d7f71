/*
 * Draws a frame with an SDL renderer: each camera's view first, then the HUD, then the vignette.
 * Drawing methods turn world or HUD shapes into screen corners and queue them as quads; Flush
 * sends the queue, and it has to run before the texture, blend mode or clip rectangle changes.
 * Textures come from caches filled on first use: art rasters by size step, tile atlases, texts and
 * uploads of runtime textures. Cached textures belong to the renderer passed in, which must
 * therefore outlive this object. CaptureScreen reads the drawn picture back.
 */
#include "platform/backend/sdl/sdl_draw_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/hud/hud_canvas.h"
#include "platform/hud/hud_system.h"
#include "platform/hud/hud_text_input.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/camera.h"
#include "platform/render/light_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/tilemap.h"

namespace eng {
namespace {

// The game's own rounded face (fonts-comfortaa) first; DejaVu Sans where it is missing.
constexpr const char* kFontCandidates[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr float kWorldTextUnitsPerPoint = 0.1f;  // fontSize 10 at characterSize 1: one unit
constexpr int kMinTextPixels = 4;
constexpr int kMaxTextPixels = 160;
constexpr int64_t kTextKeepFrames = 120;  // rasterised texts unused this long are freed
// From this many texts on, eviction runs every frame and with a quarter of the keep time.
constexpr size_t kTextCacheSoftLimit = 512;
constexpr int kGlowSize = 128;
constexpr int kVignetteSize = 256;
constexpr int kDistortionStrips = 32;
constexpr float kDistortionWaves = 3.0f;
constexpr float kDistortionShift = 0.05f;  // of the width, at "_Distortion" 1
constexpr float kParticleSize = 0.15f;     // world units
constexpr float kParticleSpeed = 1.5f;     // world units per second of a particle's life
constexpr int kMaxParticlesDrawn = 500;
constexpr int kMinArtPixels = 4;
constexpr int kMaxArtPixels = 2048;
constexpr float kSizeStepsPerOctave = 4;

// The raster size for art drawn this many pixels long: rounded up in steps of a quarter
// octave, so that a tweened scale makes a few rasters, not one per frame.
int SizeStep(float pixels) {
  // NaN and infinity count as 0 and so end at the smallest size.
  const float p = std::clamp(std::isfinite(pixels) ? pixels : 0.0f, static_cast<float>(kMinArtPixels),
                             static_cast<float>(kMaxArtPixels));
  // 100 pixels give 26.58 steps, rounded up to 27, which is 108 pixels. The small subtraction
  // keeps an exact step such as 128 (28 steps) from being pushed up to 29 by rounding noise.
  const float k = std::ceil(std::log2(p) * kSizeStepsPerOctave - 1e-4f);
  return std::clamp(static_cast<int>(std::lround(std::exp2(k / kSizeStepsPerOctave))), kMinArtPixels, kMaxArtPixels);
}

float Distance(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

// NaN becomes 0 before the conversion, because rounding it to an integer has no defined result.
// 0.5 gives 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(std::isnan(v) ? 0.0f : v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Stable pseudo-random numbers in [0, 1) for particle i of a system.
float Hash01(uint32_t seed, uint32_t i) {
  uint32_t h = seed * 747796405u + i * 2891336453u + 12345u;
  h ^= h >> 16;
  h *= 2246822519u;
  h ^= h >> 13;
  // 24 bits fit a float exactly, so the quotient stays below 1 and does not round up to it.
  return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// The colour a material gives a renderer's colour.
Color ApplyMaterial(Color base, const Material& m) {
  Color c = Multiply(base, m.GetColor().Clamped());
  if (m.HasFloat("_HitEffectBlend")) {
    const float t = math::Clamp01(m.GetFloat("_HitEffectBlend"));
    // Blends towards white and leaves alpha alone: at 1 the shape is a white silhouette.
    c = {math::Lerp(c.r, 1, t), math::Lerp(c.g, 1, t), math::Lerp(c.b, 1, t), c.a};
  }
  if (m.HasFloat("_Teleport")) {
    const float t = math::Clamp01(m.GetFloat("_Teleport"));
    // Whitens and fades together: at 0.5 the colour is halfway to white and alpha is halved.
    c = {math::Lerp(c.r, 1, t), math::Lerp(c.g, 1, t), math::Lerp(c.b, 1, t), c.a * (1 - t)};
  }
  return c;
}

}  // namespace

// ---- projection -----------------------------------------------------------------------------

bool SdlDrawBackend::Projector::Project(Vector3 world, Vector2& out) const {
  // An orthographic view needs only the eight matrix numbers made by MakeProjector, and it never
  // fails. A perspective view asks the camera for each point and fails for those nearer than the
  // near plane, so callers must check the result before using the output.
  if (affine) {
    out.x = m[0] * world.x + m[1] * world.y + m[2] * world.z + m[3];
    out.y = m[4] * world.x + m[5] * world.y + m[6] * world.z + m[7];
    return true;
  }
  const Vector3 s = camera->WorldToScreenPoint(world);
  if (s.z < camera->nearClipPlane) return false;  // behind the camera: no image
  // The camera's screen y runs upwards and SDL's downwards.
  out = {s.x, static_cast<float>(screenHeight) - s.y};
  return true;
}

float SdlDrawBackend::Projector::PixelsPerUnit(Vector3 at) const {
  // Measures one world unit along the camera's own up direction, so a turned camera does not
  // shorten it. The result is 0 when either end has no image.
  const Vector3 up = camera->GetTransform().Rotation().Rotate({0, 1, 0});
  Vector2 a, b;
  if (!Project(at, a) || !Project(at + up, b)) return 0;
  return Vector2::Distance(a, b);
}

SdlDrawBackend::Projector SdlDrawBackend::MakeProjector(const Camera& camera) const {
  Projector p;
  p.camera = &camera;
  p.screenHeight = screenHeight_;
  p.affine = camera.orthographic;
  if (p.affine) {
    const float h = static_cast<float>(screenHeight_);
    // An orthographic projection is affine, so the images of the origin and of one step along each
    // axis describe it completely.
    const Vector3 o = camera.WorldToScreenPoint({0, 0, 0});
    const Vector3 ax = camera.WorldToScreenPoint({1, 0, 0}) - o;
    const Vector3 ay = camera.WorldToScreenPoint({0, 1, 0}) - o;
    const Vector3 az = camera.WorldToScreenPoint({0, 0, 1}) - o;
    // The second row is negated and taken from the height to turn y downwards. On a 720-pixel
    // screen with the origin at 360 and 72 pixels to the unit, world y 1 lands at 360 - 72 = 288.
    // The last four numbers are not read by Project.
    const float rows[12] = {ax.x, ay.x, az.x, o.x, -ax.y, -ay.y, -az.y, h - o.y, 0, 0, 0, 0};
    std::copy(std::begin(rows), std::end(rows), p.m);
  }
  return p;
}

// ---- set-up -----------------------------------------------------------------------------------

std::filesystem::path SdlDrawBackend::FindDefaultFont() {
  std::error_code ec;
  for (const char* candidate : kFontCandidates) {
    // With the error code given, a path that cannot be examined counts as missing instead of
    // throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer, std::filesystem::path assetsDir, std::filesystem::path fontFile)
    : renderer_(renderer),
      assetsDir_(std::move(assetsDir)),
      fontFile_(std::move(fontFile)),
      manifest_(ArtManifest::Load(assetsDir_.string())) {
  if (fontFile_.empty()) fontFile_ = FindDefaultFont();
  if (fontFile_.empty()) {
    Log::Error("draw: no font found (install fonts-comfortaa or fonts-dejavu-core); texts are not drawn");
  } else if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("draw: SDL_ttf does not start: ") + TTF_GetError() + "; texts are not drawn");
    // An empty path is what FontAt tests, so from here on each text lookup returns null and no
    // font is opened.
    fontFile_.clear();
  }
  // Room for 1024 quads at four vertices and six indices each before the queue has to grow.
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

// Frees the cached textures and fonts. The null checks matter because a failed raster or atlas is
// cached as a null texture.
SdlDrawBackend::~SdlDrawBackend() {
  for (auto& [name, art] : art_) {
    if (art.png) SDL_DestroyTexture(art.png);
    for (auto& [size, texture] : art.bySize) {
      if (texture) SDL_DestroyTexture(texture);
    }
  }
  for (auto& [key, atlas] : atlases_) {
    if (atlas.texture) SDL_DestroyTexture(atlas.texture);
  }
  for (auto& [key, entry] : text_) SDL_DestroyTexture(entry.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  for (auto& rt : runtimeTextures_) SDL_DestroyTexture(rt.texture);
  if (glow_) SDL_DestroyTexture(glow_);
  if (vignette_) SDL_DestroyTexture(vignette_);
}

std::filesystem::path SdlDrawBackend::ArtPath(std::string_view name) const {
  return ArtFileFor(assetsDir_.string(), name);
}

// Loads art on the first request and remembers the outcome either way, so a missing or unreadable
// file is read and reported once per name. A PNG becomes a texture here; an SVG is kept as text
// and rasterised later, when the drawn size is known. Null means there is nothing to draw with.
SdlDrawBackend::Art* SdlDrawBackend::FindArt(std::string_view name) {
  auto it = art_.find(std::string(name));
  if (it == art_.end()) {
    Art art;
    art.info = manifest_.Find(name);
    const std::filesystem::path path = ArtPath(name);
    if (path.extension() == ".svg") {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      art.svg = text.str();
      if (art.svg.empty()) Log::Warning("draw: cannot read the art file " + path.string());
    } else if (!path.empty()) {
      if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        art.png = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (art.png) SDL_SetTextureBlendMode(art.png, SDL_BLENDMODE_BLEND);
      } else {
        Log::Warning("draw: cannot read the art file " + path.string() + ": " + IMG_GetError());
      }
    } else if (art.info == nullptr || !art.info->autotile) {
      // An autotile's art lies under its separate part names, so a missing file under the tile's
      // own name is no reason to warn.
      Log::Warning("draw: no art for \"" + std::string(name) + "\" under assets/art; it is drawn as a plain shape");
    }
    it = art_.emplace(std::string(name), std::move(art)).first;
  }
  return it->second.Exists() ? &it->second : nullptr;
}

SDL_Surface* SdlDrawBackend::Rasterise(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (rw == nullptr) return nullptr;
  // A width or height of 0 lets SDL_image work that side out from the drawing's proportions.
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  // The SVG loader leaves the stream open, so it is closed here whether or not loading worked.
  SDL_RWclose(rw);
  if (surface != nullptr) ++rasterCount_;
  return surface;
}

SDL_Texture* SdlDrawBackend::ArtTexture(Art& art, float pixelWidth, float pixelHeight) {
  // A PNG has one texture for every size and is stretched when drawn.
  if (art.png != nullptr) return art.png;
  // The longer side picks the size step; the other side follows the drawing's own shape.
  const bool wide = pixelWidth >= pixelHeight;
  const int step = SizeStep(std::max(pixelWidth, pixelHeight));
  // The sign records which side was fixed, so one map holds both kinds: 108 is a raster 108 wide,
  // -108 one 108 high.
  const int key = wide ? step : -step;
  if (auto it = art.bySize.find(key); it != art.bySize.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (SDL_Surface* surface = Rasterise(art.svg, wide ? step : 0, wide ? 0 : step)) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  // A failure is stored as null too, so a broken drawing is not rasterised again each frame at
  // this size.
  art.bySize.emplace(key, texture);
  return texture;
}

// Builds one sheet with all the parts of an autotile at one size step, so a map of that tile can
// be drawn in a single batch. Null means no part could be used, and DrawTilemap then falls back to
// plain art.
const SdlDrawBackend::TileAtlas* SdlDrawBackend::AtlasFor(const std::string& tile, float cellPixels) {
  const int step = SizeStep(cellPixels);
  auto key = std::make_pair(tile, step);
  if (auto it = atlases_.find(key); it != atlases_.end()) return it->second.texture ? &it->second : nullptr;
  // The entry is made before the work starts: if building fails, its null texture makes later
  // calls return at once.
  TileAtlas& atlas = atlases_[key];
  const std::vector<std::string> names = ArtManifest::AutotileNames(tile);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, step * TileAtlas::kColumns, step * TileAtlas::kRows, 32,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (sheet == nullptr) return nullptr;
  SDL_FillRect(sheet, nullptr, 0);
  bool any = false;
  for (size_t i = 0; i < names.size(); ++i) {
    Art* art = FindArt(names[i]);
    // Parts are rasterised from SVG text, so a part that exists only as a PNG is left out of the
    // sheet.
    if (art == nullptr || art->svg.empty()) continue;
    SDL_Surface* cell = Rasterise(art->svg, step, step);
    if (cell == nullptr) continue;
    // Copies the pixels with their alpha; blending onto the empty sheet would change the soft
    // edges.
    SDL_SetSurfaceBlendMode(cell, SDL_BLENDMODE_NONE);
    SDL_Rect to{static_cast<int>(i % TileAtlas::kColumns) * step, static_cast<int>(i / TileAtlas::kColumns) * step,
                step, step};
    // Cut to one cell, so a raster that comes out larger cannot spill into its neighbour.
    SDL_Rect from{0, 0, std::min(cell->w, step), std::min(cell->h, step)};
    SDL_BlitSurface(cell, &from, sheet, &to);
    SDL_FreeSurface(cell);
    atlas.has[i] = any = true;
  }
  if (any) {
    atlas.texture = SDL_CreateTextureFromSurface(renderer_, sheet);
    if (atlas.texture) SDL_SetTextureBlendMode(atlas.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(sheet);
  return atlas.texture ? &atlas : nullptr;
}

// Works out for each cell which neighbours hold the same tile. The list follows the order of
// Cells(), and DrawTilemap relies on that to look cases up by counting. It is kept per tilemap
// object and rebuilt when the map's version or cell count changes.
const SdlDrawBackend::TileCases& SdlDrawBackend::CasesFor(const Tilemap& tilemap) {
  TileCases& cases = tileCases_[tilemap.Object().Id()];
  const auto& cells = tilemap.Cells();
  if (cases.version == tilemap.Version() && cases.cells == cells.size()) return cases;
  cases.version = tilemap.Version();
  cases.cells = cells.size();
  cases.cases.clear();
  cases.cases.reserve(cells.size());
  for (const auto& entry : cells) {
    const Vector3Int pos = entry.first;
    const std::string& tile = entry.second.tile;
    // An empty neighbour counts as different, and only cells in the same z layer are compared.
    auto same = [&tilemap, pos, &tile](int dx, int dy) {
      const std::string* other = tilemap.GetTile({pos.x + dx, pos.y + dy, pos.z});
      return other != nullptr && *other == tile;
    };
    const bool u = same(0, 1), r = same(1, 0), d = same(0, -1), l = same(-1, 0);
    // The low four bits are the sides: up 8, right 4, down 2, left 1. With the same tile above and
    // to the right the case is 12.
    uint8_t c = static_cast<uint8_t>((u ? 8 : 0) | (r ? 4 : 0) | (d ? 2 : 0) | (l ? 1 : 0));
    // A diagonal matters only when both sides next to it match, which leaves an inner corner. Case
    // 12 without the up-right neighbour becomes 28.
    if (u && r && !same(1, 1)) c |= 16;
    if (u && l && !same(-1, 1)) c |= 32;
    if (d && r && !same(1, -1)) c |= 64;
    if (d && l && !same(-1, -1)) c |= 128;
    cases.cases.push_back(c);
  }
  return cases;
}

// Picks the art name for the sprite's current animation state or frame. When the manifest lists
// neither states nor frames it returns the sprite's own string itself, which DrawSprite recognises
// by its address.
const std::string& SdlDrawBackend::FrameName(const SpriteRenderer& sprite, const ArtInfo* info) const {
  if (info == nullptr || (info->states.empty() && info->frames.empty())) return sprite.sprite;
  std::string_view state;
  float normalized = 0;
  bool loop = true;
  if (!info->states.empty()) {
    if (const Animator* animator = sprite.Object().GetComponent<Animator>();
        animator != nullptr && animator->Controller() != nullptr && animator->LayerCount() > 0) {
      // Lets the animator choose among its layers by telling it which states have art in the
      // manifest.
      const int shown = animator->ShownLayer([info](std::string_view s) { return info->states.contains(s); });
      state = animator->CurrentState(shown);
      normalized = animator->NormalizedTime(shown);
      const AnimLayer& layer = animator->Controller()->layers[static_cast<size_t>(shown)];
      const int index = layer.FindState(state);
      // A state not found in the layer is treated as looping.
      loop = index < 0 || layer.states[static_cast<size_t>(index)].loop;
    }
  }
  const Engine* engine = Engine::CurrentOrNull();
  return ArtManifest::FrameFor(sprite.sprite, info, state, normalized, loop, engine ? engine->GameTime() : 0.0);
}

// Gives the renderer's copy of a texture the game made at run time, uploading it on first sight.
// Textures without a full four bytes per pixel are refused, because the copy below would read past
// their end: 64 by 64 needs 16384 bytes.
SDL_Texture* SdlDrawBackend::TextureFor(const TexturePtr& texture) {
  if (texture == nullptr || texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4) {
    return nullptr;
  }
  // Drop the uploads of textures the game let go of.
  std::erase_if(runtimeTextures_, [](RuntimeTexture& rt) {
    // Uploads hold only a weak reference, so they do not keep the game's texture alive.
    if (!rt.source.expired()) return false;
    SDL_DestroyTexture(rt.texture);
    return true;
  });
  for (RuntimeTexture& rt : runtimeTextures_) {
    // Matched by object, not by content: the pixels are uploaded once, so a new picture needs a
    // new Texture.
    if (rt.source.lock() == texture) return rt.texture;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width,
                                     texture->height);
  if (t == nullptr) return nullptr;
  // Texture rows run bottom-up; SDL's top-down.
  const int pitch = texture->width * 4;
  std::vector<uint8_t> flipped(texture->pixels.size());
  for (int y = 0; y < texture->height; ++y) {
    // Turns the rows over: in a texture four rows high, row 0 goes to row 3.
    std::copy_n(texture->pixels.begin() + static_cast<ptrdiff_t>(y) * pitch, pitch,
                flipped.begin() + static_cast<ptrdiff_t>(texture->height - 1 - y) * pitch);
  }
  SDL_UpdateTexture(t, nullptr, flipped.data(), pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  runtimeTextures_.push_back({texture, t});
  return t;
}

TTF_Font* SdlDrawBackend::FontAt(int pixelSize) {
  if (fontFile_.empty()) return nullptr;
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  // One message covers all sizes, since they share the same file.
  if (font == nullptr && !warnedFont_) {
    warnedFont_ = true;
    Log::Error("draw: cannot open the font " + fontFile_.string() + ": " + TTF_GetError());
  }
  // A failed size is remembered as null and not opened again.
  fonts_.emplace(pixelSize, font);
  return font;
}

const SdlDrawBackend::TextEntry* SdlDrawBackend::FindText(const std::string& text, int pixelSize, int alignment) {
  if (text.empty()) return nullptr;
  // Only the horizontal part belongs in the key, because it shapes the lines inside the raster.
  // The vertical part merely moves the finished box, so texts that differ in it share an entry,
  // such as "24:0:Hello".
  const int h = TextMesh::HorizontalPart(alignment);
  std::string key = std::to_string(pixelSize) + ':' + std::to_string(h) + ':' + text;
  auto it = text_.find(key);
  if (it != text_.end()) {
    // Marks the text as used this frame, which is what keeps EvictUnusedText from freeing it.
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = FontAt(pixelSize);
  if (font == nullptr) return nullptr;
  // Alignment is a setting of the font object, and that object is shared by every text of this
  // size, so it is set before each render.
  TTF_SetFontWrappedAlign(font, h < 0 ? TTF_WRAPPED_ALIGN_LEFT : h > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                       : TTF_WRAPPED_ALIGN_CENTER);
  // White text, tinted when drawn; a wrap length of 0 breaks only at "\n".
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (surface == nullptr) return nullptr;
  TextEntry entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.width = surface->w;
  entry.height = surface->h;
  entry.lastUsed = frame_;
  SDL_FreeSurface(surface);
  if (entry.texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  return &text_.emplace(std::move(key), entry).first->second;
}

// Frees texts that have not been drawn lately. Normally it sweeps once every 120 frames and drops
// those idle for at least 120; with 512 or more cached it sweeps every frame and drops those idle
// for at least 30.
void SdlDrawBackend::EvictUnusedText() {
  if (text_.size() < kTextCacheSoftLimit && frame_ % kTextKeepFrames != 0) return;
  std::erase_if(text_, [&](auto& kv) {
    // The size shrinks as entries go, so the short limit holds only until the cache is back under
    // 512.
    if (frame_ - kv.second.lastUsed < kTextKeepFrames / (text_.size() >= kTextCacheSoftLimit ? 4 : 1)) return false;
    SDL_DestroyTexture(kv.second.texture);
    return true;
  });
}

SDL_Texture* SdlDrawBackend::GlowTexture() {
  if (glow_) return glow_;
  std::vector<uint32_t> pixels(static_cast<size_t>(kGlowSize) * kGlowSize);
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < kGlowSize; ++y) {
    for (int x = 0; x < kGlowSize; ++x) {
      // Maps pixel centres to -1 to 1 with the middle of the texture at 0; pixel 0 lies at about
      // -0.99.
      const float dx = (static_cast<float>(x) + 0.5f) / kGlowSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kGlowSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Falls with the square: halfway to the rim the brightness is 0.25, and from the rim
      // outwards it is 0, which adds no light.
      const float fall = d >= 1 ? 0.0f : (1 - d) * (1 - d);  // soft towards the rim
      const uint8_t v = ToByte(fall);
      // The fall-off is in the colour and alpha stays full, because additive blending scales the
      // colour by alpha and would otherwise darken it twice.
      pixels[static_cast<size_t>(y) * kGlowSize + static_cast<size_t>(x)] = SDL_MapRGBA(format, v, v, v, 255);
    }
  }
  SDL_FreeFormat(format);
  glow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kGlowSize, kGlowSize);
  if (glow_) {
    SDL_UpdateTexture(glow_, nullptr, pixels.data(), kGlowSize * 4);
    SDL_SetTextureBlendMode(glow_, SDL_BLENDMODE_ADD);
  }
  return glow_;
}

SDL_Texture* SdlDrawBackend::VignetteTexture(float smoothness) {
  // The falloff is baked into the texture, so it is rebuilt only when the smoothness moves by at
  // least 0.001.
  if (vignette_ && std::fabs(smoothness - vignetteSmoothness_) < 1e-3f) return vignette_;
  if (vignette_) SDL_DestroyTexture(vignette_);
  vignetteSmoothness_ = smoothness;
  // The lower bound keeps the division by `soft` below from dividing by zero.
  const float soft = std::clamp(smoothness, 0.01f, 1.0f);
  std::vector<uint32_t> pixels(static_cast<size_t>(kVignetteSize) * kVignetteSize);
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < kVignetteSize; ++y) {
    for (int x = 0; x < kVignetteSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kVignetteSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kVignetteSize * 2 - 1;
      // The texture spans twice the screen: d is 1 at the screen's corners when centred, and
      // the dark comes in from there over `soft` of the way to the centre.
      const float d = std::sqrt(dx * dx + dy * dy) / (0.5f * std::sqrt(2.0f));
      // With `soft` 0.4 the dark starts at distance 0.6 and is complete at 1; at 0.8, t is 0.5 and
      // the smooth curve gives half opacity.
      const float t = math::Clamp01((d - (1 - soft)) / soft);
      pixels[static_cast<size_t>(y) * kVignetteSize + static_cast<size_t>(x)] =
          SDL_MapRGBA(format, 255, 255, 255, ToByte(t * t * (3 - 2 * t)));
    }
  }
  SDL_FreeFormat(format);
  vignette_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kVignetteSize, kVignetteSize);
  if (vignette_) {
    SDL_UpdateTexture(vignette_, nullptr, pixels.data(), kVignetteSize * 4);
    SDL_SetTextureBlendMode(vignette_, SDL_BLENDMODE_BLEND);
  }
  return vignette_;
}

// ---- batching --------------------------------------------------------------------------------

void SdlDrawBackend::SetBlend(SDL_BlendMode mode) {
  if (mode == blend_) return;
  // The waiting quads were queued for the old mode, so they must go out before it changes.
  Flush();
  blend_ = mode;
}

// Queues a quad and keeps drawing order: quads gather while the texture stays the same, and a new
// texture first sends out what is waiting. A null texture gives a plain coloured quad.
void SdlDrawBackend::Quad(SDL_Texture* texture, const Vertex2 (&c)[4], SDL_Color color, float u0, float v0, float u1,
                          float v1) {
  // Under alpha blending such a quad changes no pixel, so it is dropped before it can break up a
  // batch.
  if (color.a == 0 && blend_ == SDL_BLENDMODE_BLEND) return;
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
  }
  const int base = static_cast<int>(vertices_.size());
  // Corners bottom-left, bottom-right, top-right, top-left; v runs top-down in SDL.
  vertices_.push_back({{c[0].x, c[0].y}, color, {u0, v1}});
  vertices_.push_back({{c[1].x, c[1].y}, color, {u1, v1}});
  vertices_.push_back({{c[2].x, c[2].y}, color, {u1, v0}});
  vertices_.push_back({{c[3].x, c[3].y}, color, {u0, v0}});
  // Two triangles that share the diagonal from corner 0 to corner 2, numbered from where this
  // quad's vertices begin.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// Draws a quad whose texture coordinates may run outside 0 to 1 by cutting it at each whole number
// and moving the pieces back into one copy of the texture. Coordinates from 0.25 to 1.25 are cut
// at 0.75 of the width: the first piece shows 0.25 to 1, the second 0 to 0.25.
void SdlDrawBackend::RepeatQuad(SDL_Texture* texture, const Vertex2 (&c)[4], SDL_Color color, float u0, float v0,
                                float u1, float v1, Vector2 inset) {
  constexpr float kEdge = 1e-4f;
  constexpr int kMaxRepeats = 16;  // per direction: a larger scale draws its first repeats only
  const auto inside = [](float a, float b) { return std::min(a, b) >= -kEdge && std::max(a, b) <= 1 + kEdge; };
  const auto emit = [&](const Vertex2 (&q)[4], float u, float v, float uu, float vv) {
    // Squeezes 0 to 1 into the range between the insets. With half a texel of inset, filtering at
    // a tile's rim does not reach beyond the texture's edge.
    Quad(texture, q, color, inset.x + u * (1 - 2 * inset.x), inset.y + v * (1 - 2 * inset.y),
         inset.x + uu * (1 - 2 * inset.x), inset.y + vv * (1 - 2 * inset.y));
  };
  if (texture == nullptr || (inside(u0, u1) && inside(v0, v1))) {
    emit(c, u0, v0, u1, v1);
    return;
  }
  // Whole repeats change nothing: dropping them keeps an offset that grows with the clock precise.
  const float su = std::floor(std::min(u0, u1)), sv = std::floor(std::min(v0, v1));
  // A range of 37.25 to 38.25 becomes 0.25 to 1.25.
  u0 -= su;
  u1 -= su;
  v0 -= sv;
  v1 -= sv;
  // The fractions of the quad's width (from its left) and height (from its top) where the
  // coordinates cross a whole number.
  struct Cuts {
    std::array<float, kMaxRepeats + 2> at{};
    size_t size = 0;
  };
  const auto cuts = [&](float a, float b) {
    Cuts out;
    out.at[out.size++] = 0;
    // A range with no extent gets no cuts, which also avoids dividing by b - a when that is zero.
    if (std::fabs(b - a) > kEdge) {
      const float lo = std::min(a, b), hi = std::max(a, b);
      for (float k = std::floor(lo) + 1; k < hi - kEdge && out.size < static_cast<size_t>(kMaxRepeats); k += 1) {
        // Crossings within kEdge of the start are skipped, since they would only make a sliver.
        if (k - lo > kEdge) out.at[out.size++] = (k - a) / (b - a);
      }
    }
    out.at[out.size++] = 1;
    // A mirrored range finds its cuts from right to left: 2.5 to 0.5 gives 0.75 and then 0.25. The
    // pieces below need them rising.
    std::sort(out.at.begin(), out.at.begin() + static_cast<std::ptrdiff_t>(out.size));
    return out;
  };
  const Cuts across = cuts(u0, u1), down = cuts(v0, v1);
  // A point of the quad by its fractions: bilinear between the top edge (3 to 2) and the bottom (0 to 1).
  const auto point = [&](float fx, float fy) {
    const float tx = c[3].x + (c[2].x - c[3].x) * fx, ty = c[3].y + (c[2].y - c[3].y) * fx;
    const float bx = c[0].x + (c[1].x - c[0].x) * fx, by = c[0].y + (c[1].y - c[0].y) * fx;
    return Vertex2{tx + (bx - tx) * fy, ty + (by - ty) * fy};
  };
  for (size_t i = 0; i + 1 < across.size; ++i) {
    const float fx0 = across.at[i], fx1 = across.at[i + 1];
    const float ua = math::Lerp(u0, u1, fx0), ub = math::Lerp(u0, u1, fx1);
    // The middle of the piece tells which repeat it lies in. Its ends sit on whole numbers, where
    // rounding could pick the neighbouring repeat.
    const float ku = std::floor(0.5f * (ua + ub));
    for (size_t j = 0; j + 1 < down.size; ++j) {
      const float fy0 = down.at[j], fy1 = down.at[j + 1];
      const float va = math::Lerp(v0, v1, fy0), vb = math::Lerp(v0, v1, fy1);
      const float kv = std::floor(0.5f * (va + vb));
      // The height fractions count from the top, so fy1 is the lower edge and comes first in the
      // corner order Quad expects.
      const Vertex2 piece[4] = {point(fx0, fy1), point(fx1, fy1), point(fx1, fy0), point(fx0, fy0)};
      emit(piece, ua - ku, va - kv, ub - ku, vb - kv);
    }
  }
}

// Sends the queued triangles in one call and empties the queue. Anything that alters renderer
// state the queue depends on has to call this first.
void SdlDrawBackend::Flush() {
  if (vertices_.empty()) return;
  // SDL takes the blend mode of textured geometry from the texture and that of plain geometry from
  // the renderer, so both are set.
  if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, blend_);
  SDL_SetRenderDrawBlendMode(renderer_, blend_);
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

// ---- the frame -------------------------------------------------------------------------------

void SdlDrawBackend::Draw(const DrawList& list) {
  // The count also serves as the clock for text eviction and for the distortion wave.
  ++frame_;
  // Asked for every frame, so a resized window is followed at once.
  SDL_GetRendererOutputSize(renderer_, &screenWidth_, &screenHeight_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  // A canvas's HUD camera only scales the HUD; it does not draw the world.
  std::vector<const Camera*> hudCameras;
  if (Engine* engine = Engine::CurrentOrNull()) {
    for (HudCanvas* canvas : engine->FindObjectsOfType<HudCanvas>()) {
      if (const Camera* cam = canvas->hudCamera.Get()) hudCameras.push_back(cam);
    }
  }
  for (const Camera* camera : list.cameras) {
    if (std::find(hudCameras.begin(), hudCameras.end(), camera) != hudCameras.end()) continue;
    DrawCamera(*camera, list);
  }
  // The last camera may have left its clip rectangle set; the HUD and the vignette cover the whole
  // screen.
  SDL_RenderSetClipRect(renderer_, nullptr);
  DrawHud();
  if (list.vignette != nullptr && list.vignette->intensity > 0) DrawVignette(*list.vignette);
  Flush();
  SetBlend(SDL_BLENDMODE_BLEND);
  // Runs after the flush, so no queued quad can still refer to a texture freed here.
  EvictUnusedText();
}

void SdlDrawBackend::DrawCamera(const Camera& camera, const DrawList& list) {
  const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
  SDL_Rect clip;
  clip.x = static_cast<int>(std::lround(camera.rectPosition.x * w));
  clip.w = static_cast<int>(std::lround(camera.rectSize.x * w));
  clip.h = static_cast<int>(std::lround(camera.rectSize.y * h));
  // Camera rectangles start at the bottom and SDL's at the top. On a 720-pixel screen a camera at
  // 0.5 with height 0.5 gets y = 720 - 360 - 360 = 0, the upper half.
  clip.y = screenHeight_ - static_cast<int>(std::lround(camera.rectPosition.y * h)) - clip.h;
  if (clip.w <= 0 || clip.h <= 0) return;
  // Quads from an earlier camera must be drawn under that camera's clip rectangle, not this one.
  Flush();
  SDL_RenderSetClipRect(renderer_, &clip);
  const SDL_Color bg = ToSdl(camera.backgroundColor);
  // The background overwrites only this camera's rectangle, so the views of other cameras beside
  // it stay.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(renderer_, &clip);

  const Projector p = MakeProjector(camera);
  SetBlend(SDL_BLENDMODE_BLEND);
  // The list's order is the drawing order: later renderers cover earlier ones. A renderer of none
  // of these types is passed over.
  for (Renderer* r : list.renderers) {
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(r)) {
      DrawSprite(p, *sprite);
    } else if (auto* tiles = dynamic_cast<const TilemapRenderer*>(r)) {
      DrawTilemap(p, *tiles);
    } else if (auto* text = dynamic_cast<const TextMesh*>(r)) {
      DrawText(p, *text);
    } else if (auto* line = dynamic_cast<const LineRenderer*>(r)) {
      DrawLine(p, *line);
    }
  }
  for (const ParticleSystem* system : list.particles) DrawParticles(p, *system);
  // Lights come after everything else in the view and add their colour to what is already there.
  SetBlend(SDL_BLENDMODE_ADD);
  for (const Light2D* light : list.lights) DrawLight(p, *light);
  SetBlend(SDL_BLENDMODE_BLEND);
  Flush();
}

// Draws a sprite from the material's runtime texture if it has one, else from the art its name
// leads to, else as a plain quad in a colour made from the name. Size and pivot from the manifest
// replace the sprite's own size and the centred pivot, but only for named art.
void SdlDrawBackend::DrawSprite(const Projector& p, const SpriteRenderer& sprite) {
  const Material& material = sprite.GetMaterial();
  SDL_Texture* texture = nullptr;
  Vector2 size = sprite.size;
  Vector2 pivot{0.5f, 0.5f};
  Color color = sprite.GetColor();
  const Matrix4x4 m = sprite.GetTransform().LocalToWorld();
  const TexturePtr runtime = material.GetTexture();
  Art* art = nullptr;
  if (runtime != nullptr) {
    texture = TextureFor(runtime);
  } else if (!sprite.sprite.empty()) {
    const ArtInfo* info = manifest_.Find(sprite.sprite);
    if (info != nullptr) {
      if (info->hasSize) size = info->size;
      pivot = info->pivot;
    }
    const std::string& frame = FrameName(sprite, info);
    art = FindArt(frame);
    // When a frame has no art the sprite's base art stands in. The addresses are compared so the
    // same name is not looked up twice.
    if (art == nullptr && &frame != &sprite.sprite) art = FindArt(sprite.sprite);
    if (art == nullptr) {
      color = Multiply(color, ColorForName(sprite.sprite));
    } else if (info != nullptr && info->ownColour) {
      // Art with its own colours ignores the sprite's tint but still fades with its alpha.
      color = {1, 1, 1, color.a};
    }
  } else {
    return;  // no sprite: nothing to show
  }
  // Places the pivot at the local origin: width 2 with pivot 0.25 runs from -0.5 to 1.5.
  const float left = -pivot.x * size.x, right = (1 - pivot.x) * size.x;
  const float bottom = -pivot.y * size.y, top = (1 - pivot.y) * size.y;
  if (art != nullptr) {
    // The quad's size on the screen picks the raster.
    Vector2 o, ax, ay;
    if (!p.Project(m.MultiplyPoint({left, bottom, 0}), o) || !p.Project(m.MultiplyPoint({right, bottom, 0}), ax) ||
        !p.Project(m.MultiplyPoint({left, top, 0}), ay)) {
      return;
    }
    // Measured along the projected bottom and left edges, so turning the sprite does not change
    // which raster is used.
    texture = ArtTexture(*art, Distance(o.x, o.y, ax.x, ax.y), Distance(o.x, o.y, ay.x, ay.y));
  }
  color = ApplyMaterial(color, material);
  const Vector2 offset = material.GetTextureOffset();
  const Vector2 scale = material.GetTextureScale();
  float u0 = offset.x, u1 = offset.x + scale.x;
  // An offset of 0.25 with scale 0.5 covers 0.25 to 0.75 from the bottom, which is again 0.25 to
  // 0.75 counted from the top; offset 0 would give 0.5 to 1.
  float v0 = 1 - (offset.y + scale.y), v1 = 1 - offset.y;  // texture v runs upwards
  if (sprite.flipX) std::swap(u0, u1);
  if (sprite.flipY) std::swap(v0, v1);
  const SDL_Color c = ToSdl(color);
  const float distortion = runtime != nullptr ? material.GetFloat("_Distortion") : 0.0f;
  const int strips = (texture != nullptr && std::fabs(distortion) > 1e-4f) ? kDistortionStrips : 1;
  // The wave moves on by a tenth of a cycle with each drawn frame.
  const float phase = static_cast<float>(frame_) * 0.1f;
  for (int s = 0; s < strips; ++s) {
    const float f0 = static_cast<float>(s) / strips, f1 = static_cast<float>(s + 1) / strips;
    // Each strip slides sideways as a whole. At distortion 1 the largest shift is 5 percent of the
    // width, with three waves over the height.
    const float shift = strips > 1 ? distortion * kDistortionShift * size.x *
                                         std::sin((f0 * kDistortionWaves + phase) * 2 * 3.14159265f)
                                   : 0.0f;
    const float y0 = math::Lerp(bottom, top, f0), y1 = math::Lerp(bottom, top, f1);
    const Vector3 local[4] = {
        {left + shift, y0, 0}, {right + shift, y0, 0}, {right + shift, y1, 0}, {left + shift, y1, 0}};
    Vertex2 corners[4];
    for (int i = 0; i < 4; ++i) {
      Vector2 out;
      if (!p.Project(m.MultiplyPoint(local[i]), out)) return;
      corners[i] = {out.x, out.y};
    }
    // Strips count from the bottom while v counts from the top, hence the swapped ends: for v from
    // 0 to 1, the lowest of 32 strips shows 0.96875 to 1.
    RepeatQuad(texture, corners, c, u0, math::Lerp(v1, v0, f1), u1, math::Lerp(v1, v0, f0));
  }
}

// Draws each cell either from its tile's atlas, by neighbour case, or as single art repeated by
// the material. Cells outside the screen are skipped.
void SdlDrawBackend::DrawTilemap(const Projector& p, const TilemapRenderer& renderer) {
  const Tilemap* tilemap = renderer.Object().GetComponent<Tilemap>();
  if (tilemap == nullptr || tilemap->Cells().empty()) return;
  const Matrix4x4 m = tilemap->GetTransform().LocalToWorld();
  const Vector3 cell = tilemap->CellSize();
  const Color tint = ApplyMaterial(tilemap->GetColor(), renderer.GetMaterial());
  // For tiles whose art has its own colours: only the map's alpha and the material's effects
  // apply.
  const Color ownTint = ApplyMaterial({1, 1, 1, tilemap->GetColor().a}, renderer.GetMaterial());
  const Vector2 offset = renderer.GetMaterial().GetTextureOffset();
  const Vector2 scale = renderer.GetMaterial().GetTextureScale();
  const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
  // One cell's size on the screen picks the rasters of the whole map.
  Vector2 c0, c1;
  p.Project(m.MultiplyPoint({0, 0, 0}), c0);
  p.Project(m.MultiplyPoint({0, cell.y, 0}), c1);
  const float cellPixels = Distance(c0.x, c0.y, c1.x, c1.y);
  const TileCases* cases = nullptr;
  const std::string* lastTile = nullptr;
  const ArtInfo* info = nullptr;
  const TileAtlas* atlas = nullptr;
  Art* art = nullptr;
  size_t index = 0;
  for (const auto& [pos, tileCell] : tilemap->Cells()) {
    // Counts the skipped cells as well, to stay in step with the list made by CasesFor.
    const size_t at = index++;
    // Neighbouring entries often hold the same tile, so the lookups are repeated only when the
    // name changes.
    if (lastTile == nullptr || *lastTile != tileCell.tile) {
      lastTile = &tileCell.tile;
      info = manifest_.Find(tileCell.tile);
      atlas = nullptr;
      art = nullptr;
      if (info != nullptr && info->autotile) {
        atlas = AtlasFor(tileCell.tile, cellPixels);
        if (atlas != nullptr && cases == nullptr) cases = &CasesFor(*tilemap);
      }
      // Also the way out for an autotile whose atlas could not be built.
      if (atlas == nullptr) art = FindArt(tileCell.tile);
    }
    const Vector3 anchor = tilemap->CellToLocal(pos) + Vector3::Scale(tilemap->tileAnchor, cell);
    Vertex2 corners[4];
    const Vector3 local[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    bool visible = false, projected = true;
    for (int i = 0; i < 4; ++i) {
      // The tile's own transform turns it inside its cell, about the anchor.
      const Vector3 inCell = tileCell.transform.MultiplyPoint({local[i].x * cell.x, local[i].y * cell.y, 0});
      Vector2 out;
      if (!p.Project(m.MultiplyPoint(anchor + inCell), out)) {
        projected = false;
        break;
      }
      corners[i] = {out.x, out.y};
      // One corner within a margin of a tenth of the screen is enough to draw the cell.
      visible = visible || (out.x >= -w * 0.1f && out.x <= w * 1.1f && out.y >= -h * 0.1f && out.y <= h * 1.1f);
    }
    if (!projected) continue;
    if (!visible) {
      // A cell bigger than the screen may cover it with every corner outside.
      const float minX = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
      const float maxX = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
      const float minY = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
      const float maxY = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
      if (maxX < 0 || minX > w || maxY < 0 || minY > h) continue;
    }
    const bool own = info != nullptr && info->ownColour;
    if (atlas != nullptr) {
      const SDL_Color c = ToSdl(own ? ownTint : tint);
      const uint8_t tileCase = cases->cases[at];
      auto drawPart = [&](int part) {
        // A part without art is left out and the other parts of the cell are still drawn.
        if (!atlas->has[part]) return;
        const float du = 1.0f / TileAtlas::kColumns, dv = 1.0f / TileAtlas::kRows;
        const float u = static_cast<float>(part % TileAtlas::kColumns) * du;
        const float v = static_cast<float>(part / TileAtlas::kColumns) * dv;
        Quad(atlas->texture, corners, c, u, v, u + du, v + dv);
      };
      // Atlas rows run top-down; the cases count up from 0000.
      drawPart(tileCase & 15);
      for (int corner = 0; corner < 4; ++corner) {
        // Inner corners are drawn over the base part. Case 28 is 16 + 12: part 12 first, then part
        // 16 on top for the up-right corner.
        if (tileCase & (16 << corner)) drawPart(16 + corner);
      }
      continue;
    }
    // Without art the cell is a plain quad in a colour made from the tile's name, still tinted by
    // the map.
    const Color color = art ? (own ? ownTint : tint) : Multiply(tint, ColorForName(tileCell.tile));
    SDL_Texture* texture = art ? ArtTexture(*art, cellPixels, cellPixels) : nullptr;
    // The material's texture offset and scale move and repeat the art inside every cell, so
    // tiles drawn to tile seamlessly drift as one surface.
    Vector2 inset;
    if (int tw = 0, th = 0; texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0) {
      // Half a texel on each side; if the texture cannot be queried the inset stays 0.
      inset = {0.5f / static_cast<float>(std::max(tw, 1)), 0.5f / static_cast<float>(std::max(th, 1))};
    }
    RepeatQuad(texture, corners, ToSdl(color), offset.x, 1 - (offset.y + scale.y), offset.x + scale.x, 1 - offset.y,
               inset);
  }
}

void SdlDrawBackend::DrawText(const Projector& p, const TextMesh& text) {
  if (text.text.empty()) return;
  const Vector3 origin = text.GetTransform().Position();
  const Vector3 scale = text.GetTransform().LossyScale();
  // The height of a line in local units: font size 10 at character size 1 gives 1.
  const float lineUnits = text.fontSize * text.characterSize * kWorldTextUnitsPerPoint;
  const float ppu = p.PixelsPerUnit(origin) * std::fabs(scale.y);
  const int pixels = std::clamp(static_cast<int>(std::lround(lineUnits * ppu)), kMinTextPixels, kMaxTextPixels);
  // Text under one pixel high is skipped here, since the clamp above would still rasterise it at
  // 4.
  if (lineUnits * ppu < 1) return;
  const TextEntry* entry = FindText(text.text, pixels, text.GetAlignment());
  if (entry == nullptr) return;
  // The text's box in local units, placed by the alignment's anchor.
  const float unitsPerPixel = lineUnits / static_cast<float>(pixels);
  const float bw = static_cast<float>(entry->width) * unitsPerPixel;
  const float bh = static_cast<float>(entry->height) * unitsPerPixel;
  // The parts -1, 0 and 1 put the left edge at 0, at minus half the width and at minus the full
  // width, so the origin is the box's left edge, middle or right edge.
  const float left = -0.5f * bw * static_cast<float>(TextMesh::HorizontalPart(text.GetAlignment()) + 1);
  const float bottom = -0.5f * bh * static_cast<float>(TextMesh::VerticalPart(text.GetAlignment()) + 1);
  const Matrix4x4 m = text.GetTransform().LocalToWorld();
  const Vector3 local[4] = {{left, bottom, 0}, {left + bw, bottom, 0}, {left + bw, bottom + bh, 0}, {left, bottom + bh, 0}};
  Vertex2 corners[4];
  for (int i = 0; i < 4; ++i) {
    Vector2 out;
    if (!p.Project(m.MultiplyPoint(local[i]), out)) return;
    corners[i] = {out.x, out.y};
  }
  Quad(entry->texture, corners, ToSdl(ApplyMaterial(text.color, text.GetMaterial())));
}

// Draws each segment as its own quad. Width and colour change with the number of the point, not
// with the distance along the line, so short and long segments take equal shares.
void SdlDrawBackend::DrawLine(const Projector& p, const LineRenderer& line) {
  std::vector<Vector3> points = line.WorldPositions();
  if (points.size() < 2) return;
  if (line.loop) points.push_back(points.front());
  const Color material = line.GetMaterial().GetColor().Clamped();
  const size_t segments = points.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const float t0 = static_cast<float>(i) / segments, t1 = static_cast<float>(i + 1) / segments;
    Vector2 a, b;
    // A segment with an end that has no image is left out; the rest of the line still shows.
    if (!p.Project(points[i], a) || !p.Project(points[i + 1], b)) continue;
    const Vector2 dir = (b - a).Normalized();
    const Vector2 normal{-dir.y, dir.x};
    // Measured at both ends, because in perspective the farther end must be thinner.
    const float ppuA = p.PixelsPerUnit(points[i]), ppuB = p.PixelsPerUnit(points[i + 1]);
    const float wa = 0.5f * math::Lerp(line.startWidth, line.endWidth, t0) * ppuA;
    const float wb = 0.5f * math::Lerp(line.startWidth, line.endWidth, t1) * ppuB;
    const SDL_Color ca = ToSdl(Multiply(Color::Lerp(line.startColor, line.endColor, t0), material));
    const SDL_Color cb = ToSdl(Multiply(Color::Lerp(line.startColor, line.endColor, t1), material));
    // The corners have different colours, which Quad cannot take, so vertices are queued directly.
    // Quad's texture check has to be repeated here, or the line would be drawn with the previous
    // quad's texture.
    if (batchTexture_ != nullptr) {
      Flush();
      batchTexture_ = nullptr;
    }
    const int base = static_cast<int>(vertices_.size());
    // Half the width to each side of the segment, in the same corner order as Quad.
    const Vector2 q[4] = {a - normal * wa, b - normal * wb, b + normal * wb, a + normal * wa};
    const SDL_Color qc[4] = {ca, cb, cb, ca};
    for (int k = 0; k < 4; ++k) vertices_.push_back({{q[k].x, q[k].y}, qc[k], {0, 0}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
}

// Nothing is stored between frames: a particle's place follows from its number, the play time and
// the seed.
void SdlDrawBackend::DrawParticles(const Projector& p, const ParticleSystem& system) {
  // Particles are drawn from the system's state: each one born at a steady rate, flying out
  // from the system's position in its own direction and fading over its lifetime.
  const float life = std::max(system.startLifetime, 1e-3f);
  const float rate = std::max(system.rateOverTime, 0.0f);
  const float now = system.PlayTime();
  const float emitEnd = system.IsEmitting() ? now : std::min(now, system.loop ? now : system.duration);
  // The oldest particle that can still be alive. At lifetime 2, rate 10 and time 5 it is number
  // 30; while the system emits, the newest is number 50.
  const int firstBorn = std::max(0, static_cast<int>(std::floor((now - life) * rate)));
  const int lastBorn = std::min(static_cast<int>(std::floor(emitEnd * rate)), firstBorn + kMaxParticlesDrawn);
  const Vector3 origin = system.GetTransform().Position();
  // Taken from the object, so two systems with equal settings do not fly in step.
  const uint32_t seed = static_cast<uint32_t>(system.Object().Id().index) + 1;
  for (int i = firstBorn; i <= lastBorn && rate > 0; ++i) {
    const float born = static_cast<float>(i) / rate;
    const float age = now - born;
    // The rounded bounds can include a particle that is already too old.
    if (age < 0 || age > life) continue;
    // Hashed from the particle's number, so it keeps its direction from frame to frame.
    const float angle = Hash01(seed, static_cast<uint32_t>(i)) * 2 * 3.14159265f;
    // Between 0.75 and 2.25 units per second; the shifted seed makes speed independent of
    // direction.
    const float speed = kParticleSpeed * (0.5f + Hash01(seed + 7, static_cast<uint32_t>(i)));
    const Vector3 at = origin + Vector3{std::cos(angle), std::sin(angle), 0} * (speed * age);
    Color c = system.startColor.Clamped();
    c.a *= 1 - age / life;
    const float half = kParticleSize * 0.5f;
    // Added to the position in world axes, so particles do not turn or scale with their system.
    const Vector3 local[4] = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
    Vertex2 corners[4];
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) {
      Vector2 out;
      ok = p.Project(at + local[k], out);
      corners[k] = {out.x, out.y};
    }
    if (ok) Quad(nullptr, corners, ToSdl(c));
  }
}

// Draws a light as the round glow stretched over a square of twice its radius in the world's x-y
// plane. If a corner has no image the light is not drawn.
void SdlDrawBackend::DrawLight(const Projector& p, const Light2D& light) {
  SDL_Texture* glow = GlowTexture();
  if (glow == nullptr || light.Radius() <= 0) return;
  const Vector3 centre = light.GetTransform().Position();
  const float r = light.Radius();
  const Vector3 local[4] = {{-r, -r, 0}, {r, -r, 0}, {r, r, 0}, {-r, r, 0}};
  Vertex2 corners[4];
  for (int k = 0; k < 4; ++k) {
    Vector2 out;
    if (!p.Project(centre + local[k], out)) return;
    corners[k] = {out.x, out.y};
  }
  const float i = std::max(light.intensity, 0.0f);
  // Intensity scales the colour because the glow is added to the picture. Each channel stops at
  // 255: red 0.8 at intensity 2 is simply full red.
  Quad(glow, corners, ToSdl({light.color.r * i, light.color.g * i, light.color.b * i, 1}));
}

// ---- the HUD ---------------------------------------------------------------------------------

void SdlDrawBackend::DrawHud() {
  HudSystem* hud = HudSystem::Current();
  if (hud == nullptr) return;
  SetBlend(SDL_BLENDMODE_BLEND);
  // The one label that may carry a caret this frame: the focused input's, while the caret is lit.
  const HudTextInput* typing = hud->SelectedInput();
  const HudLabel* caretLabel = typing != nullptr && typing->CaretShown() ? typing->label.Get() : nullptr;
  // Widgets are drawn in list order, so later ones cover earlier ones.
  for (const HudWidget* widget : hud->BuildHudList()) DrawHudWidget(*widget, caretLabel);
}

void SdlDrawBackend::DrawHudWidget(const HudWidget& widget, const HudLabel* caretLabel) {
  const ScreenRect rect = widget.GetScreenRect();
  const float h = static_cast<float>(screenHeight_);
  // Widget rectangles have y running upwards, so both heights are turned over for SDL.
  const Vertex2 corners[4] = {{rect.min.x, h - rect.min.y},
                              {rect.max.x, h - rect.min.y},
                              {rect.max.x, h - rect.max.y},
                              {rect.min.x, h - rect.max.y}};
  if (auto* sprite = dynamic_cast<const HudSprite*>(&widget)) {
    if (sprite->spriteName.empty()) return;
    Art* art = FindArt(sprite->spriteName);
    Color c = art ? widget.FinalColor() : Multiply(widget.FinalColor(), ColorForName(sprite->spriteName));
    // Own-coloured art keeps its colours and takes only the widget's alpha.
    if (art != nullptr && art->info != nullptr && art->info->ownColour) c = {1, 1, 1, c.a};
    SDL_Texture* texture = art ? ArtTexture(*art, rect.max.x - rect.min.x, rect.max.y - rect.min.y) : nullptr;
    Quad(texture, corners, ToSdl(c));
  } else if (auto* label = dynamic_cast<const HudLabel*>(&widget)) {
    const HudCanvas* canvas = widget.Canvas();
    if (canvas == nullptr) return;
    const bool caret = label == caretLabel;
    // An empty label is worth drawing only when it carries the caret.
    if (label->text.empty() && !caret) return;
    // The label's scale relative to its canvas; a canvas scale of 0 is replaced by 1 to avoid
    // dividing by it.
    const float ppu = canvas->PixelsPerUnit() * std::fabs(widget.GetTransform().LossyScale().y /
                                                         (canvas->GetTransform().LossyScale().y != 0
                                                              ? canvas->GetTransform().LossyScale().y
                                                              : 1.0f));
    const int pixels = std::clamp(static_cast<int>(std::lround(static_cast<float>(label->fontSize) * ppu)),
                                  kMinTextPixels, kMaxTextPixels);
    const TextEntry* entry = FindText(label->text, pixels, label->alignment);
    // A missing entry is expected for empty text, where the caret is still to be drawn; for other
    // text it means rendering failed.
    if (entry == nullptr && !label->text.empty()) return;
    TTF_Font* font = caret ? FontAt(pixels) : nullptr;
    const float lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixels);
    // Anchored inside the widget's rectangle as the alignment says.
    const int hp = TextMesh::HorizontalPart(label->alignment), vp = TextMesh::VerticalPart(label->alignment);
    const float tw = entry ? static_cast<float>(entry->width) : 0.0f;
    // Empty text counts as one line high, so the caret stands where the first letters would
    // appear.
    const float th = entry ? static_cast<float>(entry->height) : lineHeight;
    const float cx = 0.5f * (rect.min.x + rect.max.x), cy = 0.5f * (rect.min.y + rect.max.y);
    const float x0 = hp < 0 ? rect.min.x : hp > 0 ? rect.max.x - tw : cx - tw * 0.5f;
    const float y0 = vp < 0 ? rect.min.y : vp > 0 ? rect.max.y - th : cy - th * 0.5f;
    // Whole pixels: the raster is drawn at its own size, and a fractional position would blur it.
    const float top = std::round(h - (y0 + th)), left = std::round(x0);
    if (entry != nullptr) {
      const Vertex2 box[4] = {{left, top + th}, {left + tw, top + th}, {left + tw, top}, {left, top}};
      Quad(entry->texture, box, ToSdl(widget.FinalColor()));
    }
    if (caret) {
      // A bar at the end of the last line, which the wrapped text aligns as the label says.
      const size_t lineStart = label->text.rfind('\n');
      const std::string last = lineStart == std::string::npos ? label->text : label->text.substr(lineStart + 1);
      int lw = 0;
      if (font != nullptr && !last.empty()) TTF_SizeUTF8(font, last.c_str(), &lw, nullptr);
      const float lineW = static_cast<float>(lw);
      // The caret follows the last line: after its width when left-aligned, at the box's right
      // edge when right-aligned, and half its width past the middle when centred.
      const float x = std::round(hp < 0 ? x0 + lineW : hp > 0 ? x0 + tw : cx + lineW * 0.5f);
      // A twelfth of the text size but at least 2 pixels: 4 at size 48.
      const float barW = std::max(2.0f, std::round(static_cast<float>(pixels) / 12));
      // One line high, measured up from the bottom of the text box.
      const float bottom = top + th, barTop = bottom - lineHeight;
      const Vertex2 bar[4] = {{x, bottom}, {x + barW, bottom}, {x + barW, barTop}, {x, barTop}};
      Quad(nullptr, bar, ToSdl(widget.FinalColor()));
    }
  }
}

void SdlDrawBackend::DrawVignette(const Vignette& vignette) {
  SDL_Texture* texture = VignetteTexture(vignette.smoothness);
  if (texture == nullptr) return;
  SetBlend(SDL_BLENDMODE_BLEND);
  // The dark ring follows the centre: the texture's middle sits on it.
  const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
  const float cx = vignette.center.x * w, cy = (1 - vignette.center.y) * h;
  // Twice the screen in each direction, so it covers the whole screen for a centre anywhere on it.
  const Vertex2 corners[4] = {{cx - w, cy + h}, {cx + w, cy + h}, {cx + w, cy - h}, {cx - w, cy - h}};
  Color c = vignette.color.Clamped();
  // The intensity replaces the colour's own alpha; the texture then thins it out towards the
  // centre.
  c.a = vignette.intensity;
  Quad(texture, corners, ToSdl(c));
}

// ---- capture ---------------------------------------------------------------------------------

TexturePtr SdlDrawBackend::CaptureScreen() {
  // Queued quads are not in the picture until they are sent. The capture belongs before the frame
  // is presented, since SDL does not define the buffer's contents afterwards.
  Flush();
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  std::vector<uint8_t> topDown(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, topDown.data(), w * 4) != 0) {
    Log::Error(std::string("draw: cannot read the screen back: ") + SDL_GetError());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = w;
  texture->height = h;
  texture->pixels.resize(topDown.size());
  const size_t pitch = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // Turns SDL's top-down rows into the bottom-up order of Texture. TextureFor turns them back,
    // so a captured screen is drawn upright.
    std::copy_n(topDown.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * pitch), pitch,
                texture->pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(h - 1 - y) * pitch));
  }
  for (size_t i = 3; i < texture->pixels.size(); i += 4) texture->pixels[i] = 255;  // the screen is opaque
  return texture;
}

}  // namespace eng
