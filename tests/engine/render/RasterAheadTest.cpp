#include "tests/engine/render/RenderFixture.h"

#include "engine/core/BackgroundJobs.h"
#include "engine/render/RasterAhead.h"
#include "engine/render/RasterForecast.h"
#include "engine/render/RenderTexture.h"

#include <chrono>
#include <thread>
#include <vector>

using namespace eng;

namespace {

// A 2 x 1 unit drawing with curves and overlaps, so two rasterizations only match when they are
// the same pixels.
const char* kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">
  <rect x="0" y="0" width="200" height="100" rx="18" fill="#F7A8C4" stroke="#4A3B52" stroke-width="6"/>
  <circle cx="70" cy="50" r="33" fill="#A0D8F1" opacity="0.8"/>
  <path d="M110 80 C 130 10, 170 10, 190 80 Z" fill="#FFE08A" stroke="#7A6A82" stroke-width="3"/>
</svg>)";

std::shared_ptr<Sprite> Drawing() { return Sprite::FromSvgText(kDrawing, "drawing"); }

// Waits (bounded) until no rasterization started ahead is queued or unclaimed.
void WaitForWorkers() {
    for (int i = 0; i < 2000 && BackgroundJobs::queued() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class RasterAheadTest : public rendertest::RenderFixture {
protected:
    ~RasterAheadTest() override { WaitForWorkers(); }
};

// What a draw asks for, first draw and growth alike, is the picture made ahead, pixel for pixel
// the one made on demand.
TEST_F(RasterAheadTest, APictureMadeAheadIsUsedAndEqualsOneMadeOnDemand) {
    for (const std::vector<float>& densities : {std::vector<float>{37.0f}, {20.0f, 90.0f}, {100.0f, 140.0f, 400.0f}}) {
        auto ahead = Drawing(), onDemand = Drawing();
        int expectedUses = 0;
        for (const float d : densities) {
            ahead->PrepareResolution(d);
            EXPECT_EQ(ahead->preparedCount(), 1) << d;
            ahead->EnsureResolution(d);
            onDemand->EnsureResolution(d);
            EXPECT_EQ(ahead->preparedUsed(), ++expectedUses) << d;
            EXPECT_EQ(ahead->preparedCount(), 0) << d;
            ASSERT_EQ(ahead->rect(), onDemand->rect()) << d;
            EXPECT_EQ(ahead->rasterPixelsPerUnit(), onDemand->rasterPixelsPerUnit()) << d;
            EXPECT_TRUE(ahead->texture()->ReadPixels() == onDemand->texture()->ReadPixels()) << d;
        }
        EXPECT_EQ(onDemand->preparedUsed(), 0);
    }
    EXPECT_EQ(RasterAhead::pendingBytes(), 0u);
}

// Only what the draw would make is started, and a guess the draws pass by is let go.
TEST_F(RasterAheadTest, OnlyTheSizeADrawAsksIsStartedAndUsed) {
    auto s = Drawing();
    s->EnsureResolution(100);
    // Already sharp enough: nothing to start.
    s->PrepareResolution(80);
    s->PrepareResolution(100);
    EXPECT_EQ(s->preparedCount(), 0);
    // Asked twice: started once.
    s->PrepareResolution(130);
    s->PrepareResolution(135);
    EXPECT_EQ(s->preparedCount(), 1);
    s->PrepareResolution(600);
    EXPECT_EQ(s->preparedCount(), 2);
    // The draw steps past the first guess: it is dropped, the larger one waits on.
    s->EnsureResolution(300);
    EXPECT_EQ(s->preparedUsed(), 0);
    EXPECT_EQ(s->preparedCount(), 1);
    s->EnsureResolution(600);
    EXPECT_EQ(s->preparedUsed(), 1);
    EXPECT_EQ(s->preparedCount(), 0);
    // Bitmaps and placeholders have nothing to rasterize.
    auto bitmap = Solid(Color::White());
    bitmap->PrepareResolution(500);
    EXPECT_EQ(bitmap->preparedCount(), 0);
    auto broken = Sprite::FromSvgText("<svg", "broken");
    broken->PrepareResolution(500);
    EXPECT_EQ(broken->preparedCount(), 0);
}

// Destroying a sprite, or dropping its guesses, while workers still draw them is safe, and
// everything they held goes back to the budget.
TEST_F(RasterAheadTest, ASpriteDestroyedWhileItsRasterizationRunsIsSafe) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<Sprite>> sprites;
        for (int i = 0; i < 12; ++i) {
            sprites.push_back(Drawing());
            sprites.back()->PrepareResolution(200.0f + 40.0f * static_cast<float>(i));
        }
        if (round == 1) {
            // Some taken at once (waiting for a running worker or drawing a queued one here).
            for (int i = 0; i < 12; i += 3) sprites[i]->EnsureResolution(200.0f + 40.0f * static_cast<float>(i));
        }
        if (round == 2) RasterAhead::DropExpired(~std::uint64_t{0});
        sprites.clear();
        WaitForWorkers();
        EXPECT_EQ(RasterAhead::pendingBytes(), 0u) << round;
    }
}

TEST_F(RasterAheadTest, GuessesAreBoundedInMemoryAndTime) {
    // 4096 x 2048 is 32 MiB: one fits the budget, a second does not.
    auto big = Drawing(), second = Drawing();
    big->PrepareResolution(4096.0f / 2.0f);
    EXPECT_EQ(big->preparedCount(), 1);
    second->PrepareResolution(4096.0f / 2.0f);
    EXPECT_EQ(second->preparedCount(), 0);
    EXPECT_LE(RasterAhead::pendingBytes(), RasterAhead::kBudgetBytes);
    big.reset();
    WaitForWorkers();
    EXPECT_EQ(RasterAhead::pendingBytes(), 0u);

    // Unclaimed past its frames it is dropped, and the draw still gets its picture.
    auto s = Drawing(), reference = Drawing();
    s->PrepareResolution(120, 5);
    RasterAhead::DropExpired(4);
    EXPECT_EQ(s->preparedCount(), 1);
    RasterAhead::DropExpired(5);
    EXPECT_EQ(s->preparedCount(), 0);
    EXPECT_EQ(RasterAhead::pendingBytes(), 0u);
    s->EnsureResolution(120);
    reference->EnsureResolution(120);
    EXPECT_EQ(s->preparedUsed(), 0);
    EXPECT_TRUE(s->texture()->ReadPixels() == reference->texture()->ReadPixels());
}

// A render-to-texture camera prepared frames ahead: its render takes the pictures made ahead
// and shows what rendering without them shows; what the camera does not see is not rasterized.
TEST_F(RasterAheadTest, ACameraPreparedAheadRendersTheSamePicture) {
    auto shown = Drawing(), hidden = Drawing();
    SpriteRenderer* a = AddSprite("Shown", Color::White(), {0, 0, 0}, 3);
    a->SetSprite(shown);
    SpriteRenderer* b = AddSprite("Hidden", Color::White(), {40, 0, 0}, 3);
    b->SetSprite(hidden);
    Camera* cam = AddCamera("Photo", {0, 0, -10}, -5);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(4);  // 10 pixels per unit on an 80-pixel-high target
    cam->SetTargetTexture(std::make_shared<RenderTexture>(120, 80));
    cam->SetEnabled(false);
    RenderPipeline& pipeline = engine_.Service<RenderPipeline>();

    pipeline.PrepareCamera(*cam);
    EXPECT_EQ(shown->preparedCount(), 1);
    EXPECT_EQ(hidden->preparedCount(), 0);
    EXPECT_EQ(hidden->currentTexture(), nullptr);
    cam->Render();
    EXPECT_EQ(shown->preparedUsed(), 1);
    EXPECT_EQ(hidden->currentTexture(), nullptr);
    const PixelImage prepared = cam->targetTexture()->ReadPixels();

    // The same scene with a fresh sprite rasterized where it is drawn.
    auto fresh = Drawing();
    a->SetSprite(fresh);
    fresh->EnsureResolution(30.0f);  // what the draw asks: 10 pixels per unit at scale 3
    EXPECT_EQ(fresh->rect(), shown->rect());
    cam->Render();
    EXPECT_TRUE(cam->targetTexture()->ReadPixels() == prepared);
}

// A sprite growing frame after frame has each step it will reach started frames before it gets
// there; one that holds still or shrinks starts nothing.
TEST_F(RasterAheadTest, GrowingDrawsFindTheirNextStepMadeAhead) {
    Camera* cam = AddCamera("Cam", {0, 0, -10}, 0);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(8);  // 10 pixels per unit
    auto sprite = Drawing();
    SpriteRenderer* sr = AddSprite("S", Color::White(), {0, 0, 0}, 1);
    sr->SetSprite(sprite);
    RenderPipeline& pipeline = engine_.Service<RenderPipeline>();
    pipeline.SetDrawHeadlessFrames(true);

    // Frames after which a guess was waiting for a coming frame.
    auto play = [&](float from, float to, int frames) {
        int waiting = 0;
        for (int f = 0; f <= frames; ++f) {
            const float scale = from + (to - from) * static_cast<float>(f) / static_cast<float>(frames);
            sr->transform()->SetLocalScale({scale, scale, 1});
            engine_.Frame();
            WaitForWorkers();  // the workers keep up, as they do between real frames
            waiting += sprite->preparedCount() > 0 ? 1 : 0;
        }
        return waiting;
    };
    EXPECT_EQ(play(1.0f, 1.0f, 5), 0);
    // The first draw's picture came through the frame's own prepare; holding still, no more.
    EXPECT_EQ(sprite->preparedUsed(), 1);
    EXPECT_GT(play(1.0f, 6.0f, 60), 0);
    const int steps = sprite->preparedUsed();
    EXPECT_GE(steps, 1 + 4);  // 10 to 60 pixels per unit is five half-octave steps
    EXPECT_GE(sprite->rasterPixelsPerUnit(), 60.0f * 0.999f);
    // A guess past where the growth stopped is let go after its frames.
    play(6.0f, 6.0f, static_cast<int>(RasterForecast::kHoldFrames));
    EXPECT_EQ(sprite->preparedCount(), 0);
    EXPECT_EQ(play(6.0f, 2.0f, 30), 0);
    EXPECT_EQ(sprite->preparedUsed(), steps);

    // The same growth drawn with nothing made ahead ends on the same picture.
    auto reference = Drawing();
    reference->EnsureResolution(sprite->rasterPixelsPerUnit());
    EXPECT_TRUE(sprite->texture()->ReadPixels() == reference->texture()->ReadPixels());
}

}  // namespace
