#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace eng {
namespace {

using test::Near;
using test::TweenTest;

// Stand-ins for the components the shortcuts will meet (sprites, canvas groups, cameras...).
class FakeSprite : public Component {
public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

private:
    Color color_ = Color::White();
};

class FakeCanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

private:
    float alpha_ = 1;
};

class FakeImage : public Component {
public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float fillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f; }

private:
    Color color_ = Color::White();
    float fill_ = 1;
};

class FakeCamera : public Component {
public:
    float orthographicSize() const { return size_; }
    void SetOrthographicSize(float s) { size_ = s; }
    float fieldOfView() const { return fov_; }
    void SetFieldOfView(float f) { fov_ = f; }

private:
    // These defaults are the start values in EachShortcutDrivesItsMember: 5 to 10 passes 7.5
    // halfway, and 50 to 30 passes 40.
    float size_ = 5;
    float fov_ = 50;
};

class FakeRect : public Component {
public:
    Vector2 anchoredPosition() const { return position_; }
    void SetAnchoredPosition(Vector2 p) { position_ = p; }
    Vector2 sizeDelta() const { return size_; }
    void SetSizeDelta(Vector2 s) { size_ = s; }

private:
    Vector2 position_{0, 0};
    Vector2 size_{100, 100};
};

// An asset with named properties, like a material.
class FakeMaterial : public Object {
public:
    // A property that was never set reads as 0, and an unset colour reads as white, so a tween can
    // start on a name the material doesn't hold yet. The setters then create the entry.
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    Color GetColor(const std::string& name) const {
        auto it = colors_.find(name);
        return it == colors_.end() ? Color::White() : it->second;
    }
    void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

// Has a colour to read but none to write.
class ReadOnlyColor : public Component {
public:
    Color color() const { return {}; }
};
// Right members, but not an object a Ref can follow.
struct NotAnObject {
    Color color() const { return {}; }
    void SetColor(const Color&) {}
};

// These are checked while compiling, so a concept that becomes too loose or too strict breaks the
// build before a test runs.
static_assert(ColorTweenTarget<FakeSprite> && ColorTweenTarget<FakeImage>);
// Each rejected type lacks one thing: ReadOnlyColor has no setter, NotAnObject has both members
// but isn't an engine object, and FakeCanvasGroup has no colour at all.
static_assert(!ColorTweenTarget<ReadOnlyColor> && !ColorTweenTarget<NotAnObject> && !ColorTweenTarget<FakeCanvasGroup>);
// A sprite has no alpha member of its own, so it isn't an alpha target. TweenFade still accepts it
// and changes the alpha of its colour.
static_assert(AlphaTweenTarget<FakeCanvasGroup> && !AlphaTweenTarget<FakeSprite>);
static_assert(FillTweenTarget<FakeImage> && !FillTweenTarget<FakeSprite>);
static_assert(MaterialFloatTweenTarget<FakeMaterial> && MaterialColorTweenTarget<FakeMaterial>);
static_assert(!MaterialFloatTweenTarget<FakeSprite>);
static_assert(OrthoSizeTweenTarget<FakeCamera> && FieldOfViewTweenTarget<FakeCamera>);
static_assert(AnchoredTweenTarget<FakeRect> && SizeDeltaTweenTarget<FakeRect> && !AnchoredTweenTarget<Transform>);

class ComponentTweensTest : public TweenTest {
protected:
    // Every call makes a new game object, so two components of one type never share an owner. The
    // test gets a plain pointer and doesn't delete it.
    template <class T>
    T* Add(const char* name = "Object") {
        return GameObject::Create(name)->AddComponent<T>();
    }
};

TEST_F(ComponentTweensTest, EachShortcutDrivesItsMember) {
    auto* sprite = Add<FakeSprite>();
    auto* fadedSprite = Add<FakeSprite>();
    fadedSprite->SetColor({1, 0, 0, 1});
    auto* group = Add<FakeCanvasGroup>();
    auto* image = Add<FakeImage>();
    auto* camera = Add<FakeCamera>();
    auto* rect = Add<FakeRect>();
    // The material is an asset with no game object, so the test owns it. It has to live until the
    // steps below are done.
    auto material = std::make_unique<FakeMaterial>();
    material->SetFloat("_Reveal", 0);

    // Linear easing makes the value after half the time the plain average of start and end. The
    // tween is passed by value, yet setting the ease on the copy affects the running tween.
    auto linear = [](Tween t) { t.SetEase(Ease::Linear); };
    linear(TweenColor(sprite, Color::Black(), 1));
    linear(TweenFade(fadedSprite, 0, 1));
    linear(TweenFade(group, 0, 1));
    linear(TweenFillAmount(image, 0, 1));
    linear(TweenFloat(material.get(), 1, "_Reveal", 1));
    // "_Tint" was never set, so this starts from white; halfway to blue is (0.5, 0.5, 1).
    linear(TweenColor(material.get(), Color(0, 0, 1, 1), "_Tint", 1));
    linear(TweenOrthoSize(camera, 10, 1));
    linear(TweenFieldOfView(camera, 30, 1));
    linear(TweenAnchorPos(rect, {100, 50}, 1));
    linear(TweenSizeDelta(rect, {200, 0}, 1));

    Step(5);
    EXPECT_TRUE(Near(sprite->color(), Color(0.5f, 0.5f, 0.5f, 1)));
    // Only alpha moves in a fade: the red set before the tween started must survive it.
    EXPECT_TRUE(Near(fadedSprite->color(), Color(1, 0, 0, 0.5f)));
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-5f);
    EXPECT_NEAR(material->GetFloat("_Reveal"), 0.5f, 1e-5f);
    EXPECT_TRUE(Near(material->GetColor("_Tint"), Color(0.5f, 0.5f, 1, 1)));
    EXPECT_NEAR(camera->orthographicSize(), 7.5f, 1e-5f);
    EXPECT_NEAR(camera->fieldOfView(), 40.0f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().x, 50.0f, 1e-4f);
    EXPECT_NEAR(rect->sizeDelta().y, 50.0f, 1e-4f);

    Step(5);
    // The comparisons are exact from here on, since a finished tween must leave its end value
    // itself and not one that is merely close.
    EXPECT_EQ(sprite->color(), Color::Black());
    EXPECT_EQ(fadedSprite->color(), Color(1, 0, 0, 0));
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(material->GetFloat("_Reveal"), 1.0f);
    EXPECT_EQ(material->GetColor("_Tint"), Color(0, 0, 1, 1));
    EXPECT_EQ(camera->orthographicSize(), 10.0f);
    EXPECT_EQ(camera->fieldOfView(), 30.0f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(100, 50));
    EXPECT_EQ(rect->sizeDelta(), Vector2(200, 0));
    EXPECT_EQ(Tweening::TotalActiveTweens(), 0);
}

TEST_F(ComponentTweensTest, SingleAxisAnchorMovesLeaveTheOtherAxisFree) {
    auto* rect = Add<FakeRect>();
    // Both tweens write the same anchoredPosition, so each may change only its own axis. If the x
    // tween wrote a whole remembered vector, it would undo y, which has to stay at -4 for the five
    // steps after its own tween has ended.
    TweenAnchorPosX(rect, 10, 1);
    // The last argument turns on snapping to whole numbers, so the target -4.4 ends as -4.
    TweenAnchorPosY(rect, -4.4f, 0.5f, true);
    Step(5);
    EXPECT_EQ(rect->anchoredPosition().y, -4.0f);  // snapped
    Step(5);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, -4));
}

TEST_F(ComponentTweensTest, ADestroyedComponentOrAssetEndsItsTweensQuietly) {
    auto* sprite = Add<FakeSprite>();
    auto material = std::make_unique<FakeMaterial>();
    bool completed = false;
    // Both callbacks set one flag, so a completion of either tween is enough to fail the check
    // below.
    Tween fade = TweenFade(sprite, 0, 1).OnComplete([&] { completed = true; });
    Tween reveal = TweenFloat(material.get(), 1, "_Reveal", 1).OnComplete([&] { completed = true; });
    Step(2);
    EXPECT_TRUE(Tweening::IsTweening(sprite));
    EXPECT_TRUE(Tweening::IsTweening(material.get()));
    Log::Capture log;
    // The two targets go in different ways: the component through the engine's Destroy, the
    // material by deleting the object directly.
    Destroy(sprite);
    material.reset();
    // With the two steps before, this runs past the tweens' full second, so a tween that had
    // outlived its target would have completed by now.
    Step(10);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(reveal.IsActive());
    EXPECT_TRUE(log.lines().empty());

    // The cast gives the template a type to deduce from a null pointer. This comes after the check
    // for an empty log because, unlike losing a target midway, starting without one is logged; the
    // returned tween is inactive.
    EXPECT_FALSE(TweenColor(static_cast<FakeSprite*>(nullptr), Color::Black(), 1).IsActive());
    EXPECT_TRUE(log.ContainsPart("TweenColor: the target is missing or destroyed"));
}

}  // namespace
}  // namespace eng
