#pragma once

#include "engine/render/PixelImage.h"
#include "engine/render/RenderPipeline.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The screen with drawn layers, then drawn the plain way; both must match to the byte.
inline void ExpectLayersMatchDrawing(eng::RenderPipeline& pipeline, const std::string& step) {
    pipeline.SetDrawnLayers(true);
    const eng::PixelImage layered = pipeline.CaptureScreen();
    pipeline.SetDrawnLayers(false);
    const eng::PixelImage plain = pipeline.CaptureScreen();
    pipeline.SetDrawnLayers(true);
    ASSERT_EQ(layered.width(), plain.width());
    ASSERT_EQ(layered.height(), plain.height());
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) differing += layered.Pixel(x, y) != plain.Pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << step;
}

}  // namespace testsupport
