// Drawing: one screen pass draws every canvas in hierarchy order, with canvas-group alpha multiplied
// down the tree, control tints applied and masks clipping their descendants.
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::Color;

// One drawn quad: its first vertex's colour and the clip of its batch.
struct Quad {
  Color color;
  Vector2 lower_left;
  bool clipped;
  engine::Vector4 clip;
};

std::vector<Quad> Quads(const engine::Frame& f) {
  std::vector<Quad> out;
  for (const engine::SpriteBatch& b : f.screen_batches) {
    for (uint32_t v = b.first; v < b.first + b.count; v += 6) {
      const engine::SpriteVertex& vx = f.sprite_vertices[v];
      out.push_back({vx.color, Vector2(vx.position), b.clipped, b.clip});
    }
  }
  return out;
}

class Draw : public UITest {};

TEST_F(Draw, OrderAlphaTintAndClip) {
  // Back ⊃ (Group 0.5 ⊃ (Inner group 0.5 ⊃ Faded), Ignoring group 0.8 ignoring parents ⊃ Solo), Masked ⊃
  // Clipped; Front last.
  GameObject& back = Element("Back", root(), {0, 0}, {600, 600});
  AddImage(back).color = {1, 0, 0, 1};
  GameObject& group = Element("Group", back.transform(), {0, 0}, {100, 100});
  group.AddComponent<engine::CanvasGroup>().set_alpha(0.5f);
  GameObject& inner = Element("Inner", group.transform(), {0, 0}, {100, 100});
  inner.AddComponent<engine::CanvasGroup>().set_alpha(0.5f);
  AddImage(inner).color = {0, 1, 0, 0.8f};
  GameObject& solo = Element("Solo", group.transform(), {0, 0}, {100, 100});
  auto& ignoring = solo.AddComponent<engine::CanvasGroup>();
  ignoring.set_alpha(0.8f);
  ignoring.ignoreParentGroups = true;
  AddImage(solo);
  GameObject& masked = Element("Masked", back.transform(), {-200, -200}, {100, 100});
  masked.AddComponent<engine::RectMask2D>();
  AddImage(masked);
  GameObject& clipped = Element("Clipped", masked.transform(), {0, 0}, {400, 400});
  AddImage(clipped);
  GameObject& front = Element("Front", root(), {0, 0}, {50, 50});
  AddImage(front);
  auto& button = front.AddComponent<engine::Button>();
  button.set_interactable(false);
  Frame();  // the button's transition applies at LateUpdate

  // Through the installed screen pass, as a rendered frame draws it.
  const std::vector<Quad> quads = Quads(engine::Graphics::RenderFrame());
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_EQ(quads[0].color, (Color{1, 0, 0, 1}));   // Back
  EXPECT_FLOAT_EQ(quads[1].color.a, 0.8f * 0.25f);  // Inner: 0.5 × 0.5 × its own 0.8
  EXPECT_FLOAT_EQ(quads[2].color.a, 0.8f);          // Solo ignores the 0.5 above
  EXPECT_FALSE(quads[3].clipped);                   // Masked: not clipped by itself
  EXPECT_TRUE(quads[4].clipped);                    // Clipped: to the mask's pixels
  EXPECT_EQ(quads[4].clip, engine::Vector4(270 - 187.5f, 480 - 187.5f, 75, 75));
  EXPECT_EQ(quads[5].color, button.colors.disabledColor);  // Front: tinted, drawn last
  EXPECT_FALSE(quads[5].clipped);

  // A group at alpha 0 draws nothing of its subtree (but one ignoring its parents still shows).
  group.GetComponent<engine::CanvasGroup>()->set_alpha(0);
  EXPECT_EQ(Quads(engine::Graphics::RenderFrame()).size(), 5u);
  // A disabled canvas draws nothing.
  canvas_->GetComponent<engine::Canvas>()->set_enabled(false);
  EXPECT_EQ(Quads(engine::Graphics::RenderFrame()).size(), 0u);
}

TEST_F(Draw, TextAtTheScreenSizeWithGroupAlpha) {
  GameObject& go = Element("Label", root(), {0, 0}, {400, 100});
  go.AddComponent<engine::CanvasGroup>().set_alpha(0.5f);
  auto& label = go.AddComponent<engine::Text>();
  label.text = "Hi <color=#00FF00>there</color>";
  label.fontSize = 40;
  label.color = {1, 1, 1, 1};
  const std::vector<Quad> quads = Quads(engine::Graphics::RenderFrame());
  if (!engine::Font::Default().hasFaces()) GTEST_SKIP() << "no font on this machine";
  ASSERT_EQ(quads.size(), 7u);  // one quad a visible character
  EXPECT_EQ(quads[0].color, (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(quads[2].color, (Color{0, 1, 0, 0.5f}));
  // Rendered at 40 × 0.75 pixels: the layout says so.
  ASSERT_NE(label.lastLayout(), nullptr);
  EXPECT_LT(label.lastLayout()->size().y, 40.0f);
  EXPECT_GT(label.preferredWidth(), label.lastLayout()->size().x);  // in canvas units, 1/0.75 larger
}

}  // namespace
}  // namespace uitest
