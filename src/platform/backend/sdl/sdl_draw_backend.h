#pragma once
// Draws the render model into an SDL renderer: each camera's view (clipped to its screen
// rectangle) with the renderers back to front, then particles, lights as soft additive discs,
// the HUD widgets in depth order and the vignette on top.
//
// Art: assets/art/<sprite or tile name>.svg (or .png) when it exists, drawn at the renderer's
// size or the size that assets/art/art.json gives it (see ArtManifest), else a plain shape in
// the name's colour at the renderer's size, with one log line per missing name. An SVG is
// rasterised when first drawn at a size (sizes rounded up in steps of a quarter octave) and
// kept. Sprites with frames show the one for their animator's state or the game time; tiles
// fill their cell, and autotile art picks the case of its neighbours from one atlas per size.
// Text: SDL_ttf with the game's font (Comfortaa Bold, else DejaVu Sans), rasterised at the size it appears on the screen. A world
// text's line is fontSize x characterSize / 10 world units high; a HUD label's is fontSize
// virtual units.
// Materials: the main colour multiplies the renderer's colour; "_HitEffectBlend" blends toward
// white; "_Teleport" (0 to 1) fades the sprite out as it glows; a "_MainTex" texture set at
// run time (a screen capture) replaces the art, with its offset and scale, and "_Distortion"
// waves it sideways.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/art_manifest.h"
#include "platform/render/render_system.h"

namespace eng {

class Camera;
class SpriteRenderer;
class TilemapRenderer;
class Tilemap;
class TextMesh;
class LineRenderer;
class HudWidget;
class HudLabel;

class SdlDrawBackend : public DrawBackend {
 public:
  // The font file; empty finds the game's font among the system fonts.
  SdlDrawBackend(SDL_Renderer* renderer, std::filesystem::path assetsDir, std::filesystem::path fontFile = {});
  ~SdlDrawBackend() override;
  SdlDrawBackend(const SdlDrawBackend&) = delete;
  SdlDrawBackend& operator=(const SdlDrawBackend&) = delete;

  // The game's font file of the system (Comfortaa Bold, else DejaVu Sans), or empty when neither
  // fonts-comfortaa nor fonts-dejavu-core is installed.
  static std::filesystem::path FindDefaultFont();
  // Whether text can be drawn (the font opened).
  bool HasFont() const { return !fontFile_.empty(); }

  void Draw(const DrawList& list) override;
  TexturePtr CaptureScreen() override;

  // The art file drawn for a name (the SVG first); empty when none exists or the name is not a
  // plain relative path under assets/art.
  std::filesystem::path ArtPath(std::string_view name) const;
  // The number of rasterisations made so far (each SVG once per size step).
  int RasterCount() const { return rasterCount_; }

 private:
  struct Vertex2 {
    float x, y;  // screen pixels, origin top-left
  };
  struct Art {
    std::string svg;                      // the SVG text, rasterised per size
    SDL_Texture* png = nullptr;           // or a bitmap drawn at any size
    std::map<int, SDL_Texture*> bySize;   // SVG rasters by the size step of their longer side
    const ArtInfo* info = nullptr;
    bool Exists() const { return png != nullptr || !svg.empty(); }
  };
  // The 16 neighbour cases and 4 inner corners of an autotile name, side by side in one texture.
  struct TileAtlas {
    static constexpr int kColumns = 5, kRows = 4;
    SDL_Texture* texture = nullptr;
    bool has[kColumns * kRows] = {};
  };
  // Each cell's neighbour case of a tilemap, recomputed when the tilemap changes.
  struct TileCases {
    uint64_t version = 0;
    size_t cells = 0;
    std::vector<uint8_t> cases;  // bits 0-3 up, right, down, left; 4-7 inner corners ur, ul, dr, dl
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };
  struct RuntimeTexture {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture = nullptr;
  };
  // World to screen pixels (top-left origin) for one camera: affine when orthographic.
  struct Projector {
    const Camera* camera = nullptr;
    bool affine = true;
    float m[12] = {};  // rows of x' = m0 x + m1 y + m2 z + m3, y' likewise
    int screenHeight = 0;
    bool Project(Vector3 world, Vector2& out) const;
    float PixelsPerUnit(Vector3 at) const;
  };

  Projector MakeProjector(const Camera& camera) const;
  void DrawCamera(const Camera& camera, const DrawList& list);
  void DrawSprite(const Projector& p, const SpriteRenderer& sprite);
  void DrawTilemap(const Projector& p, const TilemapRenderer& renderer);
  void DrawText(const Projector& p, const TextMesh& text);
  void DrawLine(const Projector& p, const LineRenderer& line);
  void DrawParticles(const Projector& p, const ParticleSystem& system);
  void DrawLight(const Projector& p, const Light2D& light);
  void DrawHud();
  // `caretLabel`: the label that draws the focused input's caret this frame, if any.
  void DrawHudWidget(const HudWidget& widget, const HudLabel* caretLabel);
  void DrawVignette(const Vignette& vignette);

  // Queues a quad (corners in screen pixels, counter-clockwise from bottom-left) with a
  // texture (null for a plain shape) and texture coordinates u0..u1, v0..v1.
  void Quad(SDL_Texture* texture, const Vertex2 (&corners)[4], SDL_Color color, float u0 = 0, float v0 = 0,
            float u1 = 1, float v1 = 1);
  // The same, with texture coordinates that may run past 0..1 (a material's texture offset and
  // scale): the texture repeats, so the quad is cut where they cross a whole number. An inset
  // (a fraction of the texture) keeps the sampling off its outermost texels, so that tiles laid
  // side by side show no seam.
  void RepeatQuad(SDL_Texture* texture, const Vertex2 (&corners)[4], SDL_Color color, float u0, float v0, float u1,
                  float v1, Vector2 inset = {});
  void Flush();
  void SetBlend(SDL_BlendMode mode);

  // Null when the name has no art (logged once per name).
  Art* FindArt(std::string_view name);
  // The art's texture for a quad this many pixels wide and high.
  SDL_Texture* ArtTexture(Art& art, float pixelWidth, float pixelHeight);
  SDL_Surface* Rasterise(const std::string& svg, int width, int height);
  const TileAtlas* AtlasFor(const std::string& tile, float cellPixels);
  const TileCases& CasesFor(const Tilemap& tilemap);
  // The art name a sprite shows now (its animation frame, or its own name).
  const std::string& FrameName(const SpriteRenderer& sprite, const ArtInfo* info) const;
  SDL_Texture* TextureFor(const TexturePtr& texture);
  const TextEntry* FindText(const std::string& text, int pixelSize, int alignment);
  TTF_Font* FontAt(int pixelSize);
  SDL_Texture* GlowTexture();
  SDL_Texture* VignetteTexture(float smoothness);
  void EvictUnusedText();

  SDL_Renderer* renderer_;
  std::filesystem::path assetsDir_;
  std::filesystem::path fontFile_;
  int screenWidth_ = 1, screenHeight_ = 1;
  int64_t frame_ = 0;

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;

  ArtManifest manifest_;
  std::unordered_map<std::string, Art> art_;  // misses kept as empty entries
  std::map<std::pair<std::string, int>, TileAtlas> atlases_;  // by tile name and cell size step
  std::unordered_map<SlotId, TileCases> tileCases_;  // by the tilemap's object
  int rasterCount_ = 0;
  std::unordered_map<std::string, TextEntry> text_;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::vector<RuntimeTexture> runtimeTextures_;
  SDL_Texture* glow_ = nullptr;
  SDL_Texture* vignette_ = nullptr;
  float vignetteSmoothness_ = -1;
  bool warnedFont_ = false;
};

}  // namespace eng
