#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "ui/Settings.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "ui/Window.h"
#include "views/Draw.h"

namespace korvanne::render::views {

namespace {

void Arrow(ImDrawList* dl, ImVec2 c, float r, bool right, ImU32 color) {
  const float k = right ? 1.0f : -1.0f;
  dl->AddTriangleFilled(c + ImVec2(k * r * 0.6f, 0), c + ImVec2(-k * r * 0.45f, -r * 0.7f),
                        c + ImVec2(-k * r * 0.45f, r * 0.7f), color);
}

}  // namespace

// The settings panel: one row per setting, its value between a step back and a step forward;
// a tap on the value toggles the settings that have two values.
void Settings(Canvas& c, GameManager& gm) {
  korvanne::Settings& st = gm.UI_.Settings;
  if (!st.shown) return;
  const UiTexts& t = gm.UI_.Texts;
  Backdrop(c, "Settings");
  // The panel always fits the window, whatever interface size is chosen, so the way back to a
  // smaller size stays in reach.
  // Rows of 180 under the title, and room for the size hint and the done button beneath.
  // The name rivals see has a row of its own where the services let the player choose it.
  const bool named = st.NameChoosable();
  const int rows = st.WindowLots() + (named ? 1 : 0);
  const ImVec2 design(900, 150 + static_cast<float>(rows) * 180 + 190);
  const float s = std::min({c.s, c.W / (design.x + 60), c.H / (design.y + 60)});
  const ImVec2 size = design * s, a(c.W / 2 - size.x / 2, c.H / 2 - size.y / 2);
  Sheet(c, "Settings.Form", a, a + size, Rgba(0.16f, 0.13f, 0.10f, 0.97f));
  TextCentered(c.dl, c.Title(), 64 * s, a + ImVec2(size.x / 2, 70 * s), Rgba(1, 0.88f, 0.55f),
               t.SettingsTitle);
  const ImU32 step = Rgba(0.40f, 0.32f, 0.22f, 0.95f), value = Rgba(0.30f, 0.45f, 0.65f, 0.95f);
  for (int row = 0; row < st.WindowLots(); ++row) {
    const std::vector<std::string> texts = st.LotTexts(row);
    if (texts.size() < 2) continue;
    const float y = a.y + 150 * s + static_cast<float>(row) * 180 * s;
    TextAt(c.dl, c.Regular(), 34 * s, ImVec2(a.x + 50 * s, y), kLabel, texts[0]);
    const ImVec2 bs(120 * s, 100 * s), back(a.x + 50 * s, y + 48 * s),
        next(a.x + size.x - 50 * s - bs.x, y + 48 * s);
    ButtonState state;
    WindowButton(c, st, "Previous", row, back, bs, step, "", c.Large(), c.big);
    if (FindButton(st, "Previous", row, state))
      Arrow(c.dl, back + bs * 0.5f, 30 * s, false,
            Rgba(1, 1, 1, state.look == Look::Inactive ? 0.4f : 1.0f));
    WindowButton(c, st, "Next", row, next, bs, step, "", c.Large(), c.big);
    if (FindButton(st, "Next", row, state))
      Arrow(c.dl, next + bs * 0.5f, 30 * s, true,
            Rgba(1, 1, 1, state.look == Look::Inactive ? 0.4f : 1.0f));
    const ImVec2 vp(back.x + bs.x + 20 * s, back.y), vs(next.x - vp.x - 20 * s, bs.y);
    if (FindButton(st, "Push", row, state)) {
      WindowButton(c, st, "Push", row, vp, vs, value, texts[1], c.Large(), c.big);
    } else {
      c.dl->AddRectFilled(vp, vp + vs, Rgba(0, 0, 0, 0.35f), 24 * s);
      TextCentered(c.dl, c.Large(), c.big, vp + vs * 0.5f, Rgba(1, 1, 1), texts[1]);
    }
  }
  if (named) {
    const float y = a.y + 150 * s + static_cast<float>(st.WindowLots()) * 180 * s;
    const bool editing = st.Name.Editing();
    TextAt(c.dl, c.Regular(), 34 * s, ImVec2(a.x + 50 * s, y),
           editing ? Rgba(1, 0.88f, 0.55f) : kLabel, editing ? t.SettingNameHint : t.SettingName);
    const ImVec2 fp(a.x + 50 * s, y + 48 * s), fs(size.x - 100 * s, 100 * s);
    // While typing, a caret after the text; the field lights up.
    WindowButton(c, st, "Name", -1, fp, fs,
                 editing ? Rgba(0.45f, 0.55f, 0.70f, 0.98f) : Rgba(0, 0, 0, 0.35f),
                 st.NameShown() + (editing ? "|" : ""), c.Large(), c.big);
  }
  if (st.ScaleHint.shown)
    TextCentered(c.dl, c.Regular(), 28 * s, a + ImVec2(size.x / 2, size.y - 175 * s),
                 Rgba(1, 0.7f, 0.5f), st.ScaleHint.text);
  // At the foot: the record's own window, and done.
  const ImVec2 foot(390 * s, 110 * s);
  WindowButton(c, st, "Record", -1, a + ImVec2(50 * s, size.y - 140 * s), foot,
               Rgba(0.30f, 0.45f, 0.65f, 0.95f), t.RecordButton, c.Large(), 38 * s);
  WindowButton(c, st, "PushBack", -1, a + ImVec2(size.x - 50 * s - foot.x, size.y - 140 * s), foot,
               Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Done, c.Large(), c.big);
}

}  // namespace korvanne::render::views
