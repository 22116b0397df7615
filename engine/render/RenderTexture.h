#pragma once

#include "engine/render/Texture.h"

namespace eng {

// A texture cameras and the device can draw into. The depth argument is accepted for
// familiarity; drawing has no depth buffer (drawables are sorted back to front).
class RenderTexture : public Texture {
public:
    static constexpr int kMaxSize = 8192;

    // Sizes outside 1..kMaxSize are clamped, with a log line.
    RenderTexture(int width, int height, int depthBits = 0);
    ~RenderTexture() override;

    int depth() const { return depthBits_; }
    // Reads the device texture back; a transparent picture when no device holds it yet.
    PixelImage ReadPixels() const override;
    bool isRenderTexture() const override { return true; }
    std::string_view TypeName() const override { return "RenderTexture"; }

    // Called by the device after drawing into it.
    void MarkRendered() { BumpContent(); }

protected:
    SDL_Texture* CreateHandle(GraphicsDevice& device) const override;

private:
    int depthBits_ = 0;
};

}  // namespace eng
