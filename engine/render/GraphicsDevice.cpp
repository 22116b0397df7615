/*
 * Owns one SDL renderer with its window or surface and turns triangle lists, clears and copies
 * into SDL calls. InitHeadless and InitWindow first tear down what was there, then meet in
 * FinishInit, which gives the device a new id and enters it in a list whose last entry Current
 * returns. Drawing goes to target_, or to the screen area when that is null. SDL's viewport, clip
 * and target mirror the area fields, clip_ and target_, so code that changes one through SDL has
 * to put it back. Without a renderer the drawing calls return without effect.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace eng {

namespace {
constexpr int kMaxScreen = 8192;
std::uint64_t g_nextId = 1;

std::vector<GraphicsDevice*>& LiveDevices() {
    static auto* live = new std::vector<GraphicsDevice*>();  // outlives devices held in statics
    return *live;
}

SDL_BlendMode SdlBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// SDL's software renderer turns two triangles that make an axis-aligned rectangle into a
// copy, and gets the texture wrong when they are split along the bottom-left to top-right
// diagonal. Such pairs are re-split along the other diagonal, which draws the same rectangle.
void ResplitRectangles(std::span<const SDL_Vertex> v, std::vector<int>& idx) {
    // Triangles are paired by position, first with second, third with fourth; a rectangle that
    // straddles two pairs and a last odd triangle stay as they were.
    for (std::size_t t = 0; t + 6 <= idx.size(); t += 6) {
        int corner[4] = {-1, -1, -1, -1};  // top-left, top-right, bottom-right, bottom-left
        float xs[2], ys[2];
        int nx = 0, ny = 0;
        bool rect = true;
        for (std::size_t k = 0; k < 6 && rect; ++k) {
            const SDL_FPoint p = v[static_cast<std::size_t>(idx[t + k])].position;
            // Gives x its place among at most two distinct values, or -1 for a third, which rules
            // out an axis-aligned rectangle. The comparison is exact, so corners that differ by a
            // rounding error do not match.
            auto slot = [&](float* vals, int& n, float x) {
                for (int i = 0; i < n; ++i) {
                    if (vals[i] == x) return i;
                }
                if (n == 2) return -1;
                vals[n] = x;
                return n++;
            };
            if (slot(xs, nx, p.x) < 0 || slot(ys, ny, p.y) < 0) rect = false;
        }
        if (!rect || nx != 2 || ny != 2) continue;
        for (std::size_t k = 0; k < 6; ++k) {
            const int i = idx[t + k];
            const SDL_Vertex& sv = v[static_cast<std::size_t>(i)];
            const bool left = sv.position.x == std::min(xs[0], xs[1]), top = sv.position.y == std::min(ys[0], ys[1]);
            const int c = top ? (left ? 0 : 1) : (left ? 3 : 2);
            if (corner[c] >= 0) {
                // The same corner twice (unshared vertices) must carry the same values.
                const SDL_Vertex& o = v[static_cast<std::size_t>(corner[c])];
                if (o.tex_coord.x != sv.tex_coord.x || o.tex_coord.y != sv.tex_coord.y || o.color.r != sv.color.r ||
                    o.color.g != sv.color.g || o.color.b != sv.color.b || o.color.a != sv.color.a) {
                    rect = false;
                }
            }
            corner[c] = i;
        }
        if (!rect || corner[0] < 0 || corner[1] < 0 || corner[2] < 0 || corner[3] < 0) continue;
        // With corners numbered clockwise from the top left, indices 0 1 3, 1 2 3 come out as 0 1
        // 2, 0 2 3, sharing the top-left to bottom-right diagonal.
        const int out[6] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
        std::copy(out, out + 6, idx.begin() + static_cast<std::ptrdiff_t>(t));
    }
}

// Rounds to nearest: 0.5 gives 127.5 and so 128. Values outside 0..1 are cut off first, as the
// cast to Uint8 would wrap them.
Uint8 Byte(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    if (v >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(v * 255.0f));
}
}  // namespace

GraphicsDevice::GraphicsDevice() = default;

GraphicsDevice::~GraphicsDevice() { Shutdown(); }

GraphicsDevice* GraphicsDevice::Current() {
    auto& live = LiveDevices();
    return live.empty() ? nullptr : live.back();
}

bool GraphicsDevice::InitHeadless(int width, int height) {
    Shutdown();
    const int w = std::clamp(width, 1, kMaxScreen), h = std::clamp(height, 1, kMaxScreen);
    if (w != width || h != height)
        Log::Warning("Headless screen {} x {} is out of range; using {} x {}", width, height, w, h);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error("Could not make a {} x {} screen surface: {}", w, h, SDL_GetError());
        return false;
    }
    // The renderer draws straight into the surface without owning it, so the surface has to live
    // until the renderer is destroyed.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error("Could not make the software renderer: {}", SDL_GetError());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    headless_ = true;
    return FinishInit();
}

bool GraphicsDevice::InitWindow(const std::string& title, int width, int height, bool resizable,
                                std::optional<std::pair<int, int>> position) {
    Shutdown();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Could not start SDL video: {}", SDL_GetError());
        return false;
    }
    // From here on a failure goes through Shutdown, which uses this flag to pair the start of SDL
    // video with one quit.
    videoInit_ = true;
    const int w = std::clamp(width, 1, kMaxScreen), h = std::clamp(height, 1, kMaxScreen);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    const int x = position ? position->first : SDL_WINDOWPOS_CENTERED;
    const int y = position ? position->second : SDL_WINDOWPOS_CENTERED;
    window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!window_) {
        Log::Error("Could not open a {} x {} window: {}", w, h, SDL_GetError());
        Shutdown();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        Log::Warning("No accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) {
        Log::Error("Could not make a renderer: {}", SDL_GetError());
        Shutdown();
        return false;
    }
    headless_ = false;
    return FinishInit();
}

// Shared tail of both Init calls; needs renderer_ and headless_ already set. maxAspect_ survives
// Shutdown, so UpdateArea applies a limit that was set before a re-initialisation.
bool GraphicsDevice::FinishInit() {
    id_ = g_nextId++;
    SDL_RendererInfo info{};
    rendererName_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
    if (SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_) != 0) {
        outputW_ = surface_ ? surface_->w : 1;
        outputH_ = surface_ ? surface_->h : 1;
    }
    target_ = nullptr;
    clip_.reset();
    UpdateArea();
    LiveDevices().push_back(this);
    Log::Info("Graphics: {} renderer, {} x {}{}", rendererName_, screenW_, screenH_, headless_ ? " (headless)" : "");
    return true;
}

// Each handle is nulled after its release, so a second call, such as the destructor's after an
// explicit one, finds nothing to free. The device leaves the live list first, so Current cannot
// return it half taken apart.
void GraphicsDevice::Shutdown() {
    std::erase(LiveDevices(), this);
    if (renderer_) {
        // Textures go before the renderer, because SDL_DestroyRenderer frees the SDL textures made
        // with it and would leave their handles dangling.
        Texture::ReleaseDeviceTextures(id_);
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
    target_ = nullptr;
    clip_.reset();
    screenW_ = screenH_ = outputW_ = outputH_ = areaX_ = areaY_ = 0;
}

void GraphicsDevice::SetMaxAspect(float widthOverHeight) {
    maxAspect_ = std::isfinite(widthOverHeight) && widthOverHeight > 0.0f ? widthOverHeight : 0.0f;
    UpdateArea();
}

void GraphicsDevice::UpdateArea() {
    screenW_ = outputW_;
    screenH_ = outputH_;
    areaX_ = areaY_ = 0;
    // An output of 2560 x 1080 with a limit of 16/9 exceeds 1920.5, so the screen becomes 1920
    // wide and starts at x 320. The half pixel of slack keeps an output that is over the limit by
    // rounding alone at full width.
    if (maxAspect_ > 0.0f && outputH_ > 0 &&
        static_cast<float>(outputW_) > static_cast<float>(outputH_) * maxAspect_ + 0.5f) {
        screenW_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(outputH_) * maxAspect_)));
        areaX_ = (outputW_ - screenW_) / 2;
    }
    // The area describes the screen, not a render texture; while one is bound the viewport waits
    // until SetRenderTarget(nullptr) applies it.
    if (!target_) ApplyViewport();
}

void GraphicsDevice::ApplyViewport() {
    if (!renderer_) return;
    const SDL_Rect area{areaX_, areaY_, screenW_, screenH_};
    SDL_RenderSetViewport(renderer_, &area);
    ReapplyClip();
}

void GraphicsDevice::FillMargins() {
    if (!renderer_ || target_ || (screenW_ == outputW_ && screenH_ == outputH_)) return;
    // The margins lie outside the screen's viewport, so viewport and clip are lifted for the fill
    // and ApplyViewport puts both back.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(marginColor_.r), Byte(marginColor_.g), Byte(marginColor_.b), 255);
    const SDL_Rect sides[2] = {{0, 0, areaX_, outputH_},
                               {areaX_ + screenW_, 0, outputW_ - areaX_ - screenW_, outputH_}};
    SDL_RenderFillRects(renderer_, sides, 2);
    ApplyViewport();
}

// The first 20 calls return true, the 21st logs the closing line, and later ones return false
// silently. DrawGeometry and CopyRect share the count, which Shutdown does not reset.
bool GraphicsDevice::ShouldLog() {
    constexpr int kMaxLogged = 20;
    if (errorsLogged_ > kMaxLogged) return false;
    if (++errorsLogged_ > kMaxLogged) {
        Log::Error("Further drawing errors are not logged");
        return false;
    }
    return true;
}

int GraphicsDevice::targetWidth() const { return target_ ? target_->width() : screenW_; }
int GraphicsDevice::targetHeight() const { return target_ ? target_->height() : screenH_; }

// A target without a usable SDL texture, or one that SDL refuses, falls back to the screen, and
// target_ then becomes null to match. The clip is dropped on a switch because its coordinates
// belonged to the old target.
void GraphicsDevice::SetRenderTarget(RenderTexture* target) {
    if (!renderer_) return;
    SDL_Texture* t = target ? target->Handle(*this) : nullptr;
    if (target && !t) target = nullptr;  // logged by the texture
    if (SDL_SetRenderTarget(renderer_, t) != 0) {
        Log::Error("Could not switch the render target: {}", SDL_GetError());
        target = nullptr;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    // Kept as a plain pointer that later draws dereference, so the render texture has to stay
    // alive while it is bound.
    target_ = target;
    clip_.reset();
    if (target_)
        ReapplyClip();
    else
        ApplyViewport();
}

void GraphicsDevice::ReapplyClip() {
    if (!renderer_) return;
    if (clip_) {
        const SDL_Rect r{clip_->x, clip_->y, std::max(clip_->w, 0), std::max(clip_->h, 0)};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void GraphicsDevice::SetClip(std::optional<RectInt> clip) {
    clip_ = clip;
    ReapplyClip();
}

// SDL_RenderClear ignores viewport and clip, so it serves only when the whole output or render
// texture is to be filled; the other cases fill a rectangle. Blending is off for those, so a
// colour with alpha 0 replaces the pixels instead of leaving them.
void GraphicsDevice::Clear(Color color) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    if (clip_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const SDL_Rect r{clip_->x, clip_->y, std::max(clip_->w, 0), std::max(clip_->h, 0)};
        SDL_RenderFillRect(renderer_, &r);
    } else if (!target_ && (screenW_ != outputW_ || screenH_ != outputH_)) {
        // A plain clear would wipe the margins too.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const SDL_Rect r{0, 0, screenW_, screenH_};
        SDL_RenderFillRect(renderer_, &r);
    } else {
        SDL_RenderClear(renderer_);
    }
    if (target_) target_->MarkRendered();
}

// The index check comes first, so one bad index means nothing is drawn and drawCalls_ stays as it
// was. With empty indices the vertices are taken three by three in order, and an incomplete last
// triangle is cut off: 7 vertices draw two triangles.
void GraphicsDevice::DrawGeometry(const Texture* texture, std::span<const Vertex2D> vertices,
                                  std::span<const int> indices, BlendMode blend) {
    if (!renderer_ || vertices.empty()) return;
    const int n = static_cast<int>(vertices.size());
    for (int i : indices) {
        if (i < 0 || i >= n) {
            if (ShouldLog()) Log::Error("DrawGeometry: index {} is outside the {} vertices; call dropped", i, n);
            return;
        }
    }
    SDL_Texture* t = nullptr;
    if (texture) {
        t = texture->Handle(*this);
        if (!t) return;
        if (texture == target_) {
            if (ShouldLog()) Log::Error("DrawGeometry: cannot draw render texture '{}' into itself", texture->name());
            return;
        }
        // SDL_RenderGeometry blends by the texture's mode when there is a texture and by the
        // renderer's draw mode otherwise.
        SDL_SetTextureBlendMode(t, SdlBlend(blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SdlBlend(blend));
    }
    static thread_local std::vector<SDL_Vertex> sdl;
    sdl.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex2D& v = vertices[i];
        sdl[i].position = {std::isfinite(v.x) ? v.x : 0.0f, std::isfinite(v.y) ? v.y : 0.0f};
        sdl[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
        sdl[i].tex_coord = {v.u, v.v};
    }
    static thread_local std::vector<int> order;
    if (indices.empty()) {
        order.resize(vertices.size() / 3 * 3);
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    } else {
        order.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(indices.size() / 3 * 3));
    }
    if (order.empty()) return;
    if (t && rendererName_ == "software") ResplitRectangles(sdl, order);
    if (SDL_RenderGeometry(renderer_, t, sdl.data(), n, order.data(), static_cast<int>(order.size())) != 0) {
        if (ShouldLog()) Log::Error("DrawGeometry failed: {}", SDL_GetError());
        return;
    }
    ++drawCalls_;
    if (target_) target_->MarkRendered();
}

bool GraphicsDevice::CopyRect(const Texture& source, RectInt rect) {
    if (!renderer_ || &source == target_ || rect.w <= 0 || rect.h <= 0) return false;
    SDL_Texture* t = source.Handle(*this);
    if (!t) return false;
    // Blend mode and modulation are stored on the SDL texture and may remain from an earlier draw,
    // so they are set to plain copying here.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    if (SDL_RenderCopy(renderer_, t, &r, &r) != 0) {
        if (ShouldLog()) Log::Error("CopyRect failed: {}", SDL_GetError());
        return false;
    }
    ++drawCalls_;
    if (target_) target_->MarkRendered();
    return true;
}

PixelImage GraphicsDevice::ReadPixels() {
    if (!renderer_) return {};
    PixelImage img(targetWidth(), targetHeight());
    if (img.empty()) return img;
    SDL_RenderFlush(renderer_);
    // On failure the image is still returned at full target size, so its dimensions do not show
    // whether the read worked.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), img.pitch()) != 0) {
        Log::Error("Could not read the render target: {}", SDL_GetError());
    }
    return img;
}

void GraphicsDevice::Present() {
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

void GraphicsDevice::OnResize(int width, int height) {
    if (!renderer_) return;
    // A new size rebuilds the headless device: new id, textures released, target and clip gone. An
    // unchanged size returns early to spare all that.
    if (headless_) {
        if (width == outputW_ && height == outputH_) return;
        InitHeadless(width, height);
        return;
    }
    // The renderer's own pixel count wins over the arguments, which serve as a clamped fallback.
    if (SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_) != 0) {
        outputW_ = std::clamp(width, 1, kMaxScreen);
        outputH_ = std::clamp(height, 1, kMaxScreen);
    }
    UpdateArea();
}

}  // namespace eng
