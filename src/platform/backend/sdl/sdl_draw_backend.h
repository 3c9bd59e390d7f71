#pragma once
// Draws the render model into an SDL renderer: each camera's view (clipped to its screen
// rectangle) with the renderers back to front, then particles, lights as soft additive discs,
// the HUD widgets in depth order and the vignette on top.
//
// Art: assets/art/<sprite or tile name>.png when it exists (100 pixels per world unit), else
// a plain shape in the name's colour at the renderer's size. Tiles fill their cell.
// Text: SDL_ttf with the DejaVu font, rasterised at the size it appears on the screen. A world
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
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_system.h"

namespace eng {

class Camera;
class SpriteRenderer;
class TilemapRenderer;
class TextMesh;
class LineRenderer;
class HudWidget;

class SdlDrawBackend : public DrawBackend {
 public:
  static constexpr float kArtPixelsPerUnit = 100.0f;

  // The font file; empty finds DejaVu Sans among the system fonts.
  SdlDrawBackend(SDL_Renderer* renderer, std::filesystem::path assetsDir, std::filesystem::path fontFile = {});
  ~SdlDrawBackend() override;
  SdlDrawBackend(const SdlDrawBackend&) = delete;
  SdlDrawBackend& operator=(const SdlDrawBackend&) = delete;

  // The DejaVu Sans file of the system, or empty when fonts-dejavu-core is missing.
  static std::filesystem::path FindDefaultFont();
  // Whether text can be drawn (the font opened).
  bool HasFont() const { return !fontFile_.empty(); }

  void Draw(const DrawList& list) override;
  TexturePtr CaptureScreen() override;

  // The art file drawn for a name; empty when none exists or the name is not a plain
  // relative path under assets/art.
  std::filesystem::path ArtPath(std::string_view name) const;

 private:
  struct Vertex2 {
    float x, y;  // screen pixels, origin top-left
  };
  struct Art {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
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
  void DrawHudWidget(const HudWidget& widget);
  void DrawVignette(const Vignette& vignette);

  // Queues a quad (corners in screen pixels, counter-clockwise from bottom-left) with a
  // texture (null for a plain shape) and texture coordinates u0..u1, v0..v1.
  void Quad(SDL_Texture* texture, const Vertex2 (&corners)[4], SDL_Color color, float u0 = 0, float v0 = 0,
            float u1 = 1, float v1 = 1);
  void Flush();
  void SetBlend(SDL_BlendMode mode);

  const Art* FindArt(std::string_view name);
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

  std::unordered_map<std::string, Art> art_;  // misses kept as null textures
  std::unordered_map<std::string, TextEntry> text_;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::vector<RuntimeTexture> runtimeTextures_;
  SDL_Texture* glow_ = nullptr;
  SDL_Texture* vignette_ = nullptr;
  float vignetteSmoothness_ = -1;
  bool warnedFont_ = false;
};

}  // namespace eng
