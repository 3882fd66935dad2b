/*
 * Draws the village's building markers and the panel of the opened building, and passes taps on to
 * the clicker objects. VillagePanels is the entry point: it draws the growth hint, lets Markers
 * project and draw the buildings, then asks Opened() for one clicker and hands it to General or
 * Workers. Those two lay their text out from a running y, with Rows reporting how far its grid
 * reached, while their buttons stay at fixed places near the panel's bottom. No state is kept here
 * between calls; it is read afresh from GameManager and the clickers.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "SceneView.h"
#include "farming/Location.h"
#include "game/GameManager.h"
#include "platform/Camera.h"
#include "ui/Counters.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "ui/UiTexts.h"
#include "ui/VillagePanels.h"
#include "views/Draw.h"

namespace korvanne::render::views {

namespace {

// Roof colours, so a marker reads as its building at a glance.
ImU32 BuildingTint(Building b) {
  switch (b) {
    case Building::Houses:
      return Rgba(0.80f, 0.36f, 0.28f);
    case Building::Sawmill:
      return Rgba(0.58f, 0.40f, 0.22f);
    case Building::Herbalist:
      return Rgba(0.40f, 0.66f, 0.32f);
    case Building::Quarry:
      return Rgba(0.55f, 0.57f, 0.62f);
    case Building::Fishery:
      return Rgba(0.26f, 0.52f, 0.78f);
    case Building::Alchemy:
      return Rgba(0.58f, 0.34f, 0.72f);
    case Building::Market:
      return Rgba(0.88f, 0.66f, 0.20f);
    case Building::Raids:
      return Rgba(0.70f, 0.22f, 0.22f);
    case Building::Huntsmans:
      return Rgba(0.30f, 0.48f, 0.30f);
  }
  // Reached only by a value without a case above. As there is no default label, a compiler that
  // checks enum switches can warn when a new building has no colour.
  return Rgba(0.5f, 0.5f, 0.5f);
}

// Depth-first search, a parent before its children, so the first match wins. An inactive object,
// or one waiting to be destroyed, hides its whole subtree. The match is a case-sensitive substring
// of the model name: "village_day" would match, "Village" would not.
SceneObject* FindVillage(SceneObject& obj) {
  if (!obj.activeSelf || obj.PendingDestroy()) return nullptr;
  if (obj.model.find("village") != std::string::npos) return &obj;
  for (SceneObject* child : obj.Children())
    if (SceneObject* v = FindVillage(*child)) return v;
  return nullptr;
}

// Puts one marker over each building that is in view. The positions are local to the village
// object, so the markers follow it when it moves. Each clicker goes through three tests (depth,
// screen edge, HUD) before drawing, and a marker that fails one is not tappable either.
void Markers(Canvas& c, GameManager& gm, VillageButtons& buttons) {
  const float s = c.s;
  Camera* cam = gm.Navigation_.Camera;
  SceneObject* village = nullptr;
  // Stops at the first root that yields a village; going on would let a later root overwrite the
  // result with null.
  for (SceneObject* root : gm.Scene.Roots())
    if ((village = FindVillage(*root))) break;
  if (!cam || !village) return;
  // Swings between 0 and 1, one beat in about 1.6 seconds, and rests at 0.5 when motion is
  // reduced. For the glow below that means an alpha from 0.35 to 0.65.
  const float pulse =
      c.reducedMotion ? 0.5f : 0.5f + 0.5f * std::sin(static_cast<float>(ImGui::GetTime()) * 4.0f);
  const glm::mat4 world = village->WorldMatrix();
  for (auto& clicker : buttons.Clickers) {
    VillageClicker& k = *clicker;
    // Raised 4.8 units along the village's own y axis so that the marker floats above the spot.
    // The w of 1 in the product below makes the village's translation count.
    const glm::vec3 spot =
        SceneView::BuildingSpot(static_cast<int>(k.building)) + glm::vec3(0, 4.8f, 0);
    const glm::vec3 p = cam->WorldToScreenPoint(glm::vec3(world * glm::vec4(spot, 1.0f)));
    // At or behind the camera the projected x and y don't give a usable place on the screen.
    if (p.z <= 0) continue;
    // The projection counts y from the bottom, ImGui from the top: with c.H = 1000, a p.y of 200
    // becomes 800.
    const ImVec2 m(p.x, c.H - p.y);
    const float r = 40 * s;
    // The margin of one radius keeps a marker whose centre has just left the screen while part of
    // its disc still shows.
    if (m.x < -r || m.x > c.W + r || m.y < -r || m.y > c.H + r) continue;
    // A marker that would stand under the HUD's panels and buttons waits until the village is
    // panned to bring it clear.
    if (!c.ClearOfHud({{m.x - r * 1.3f, m.y - r * 1.3f}, {m.x + r * 1.3f, m.y + r * 1.3f}}))
      continue;
    const bool usable = k.Canvas;
    // Painted back to front: glow, shadow, disc, rim, level, then the small badges. Moving the
    // glow later would cover the disc.
    if (usable && k.Glow)
      c.dl->AddCircleFilled(m, r * (1.25f + 0.12f * pulse),
                            Rgba(1.0f, 0.9f, 0.35f, 0.35f + 0.3f * pulse));
    c.dl->AddCircleFilled(m + ImVec2(3 * s, 5 * s), r, kShadow);
    c.dl->AddCircleFilled(m, r,
                          usable ? BuildingTint(k.building) : Rgba(0.35f, 0.35f, 0.35f, 0.9f));
    // Opened is tested first, so the open building has the white, thicker rim whether or not it is
    // usable.
    c.dl->AddCircle(m, r,
                    k.opened ? Rgba(1, 1, 1)
                    : usable ? kPanelEdge
                             : Rgba(0.6f, 0.6f, 0.6f),
                    0, (k.opened ? 5 : 3) * s);
    TextCentered(c.dl, c.Large(), c.big, m, Rgba(1, 1, 1, usable ? 1.0f : 0.7f), k.Level.text);
    if (!usable) PadlockIcon(c.dl, m + ImVec2(0, r * 0.95f), s, Rgba(0.75f, 0.72f, 0.65f));
    if (k.WorkersStatus && usable)
      c.dl->AddCircleFilled(
          m + ImVec2(-r * 0.75f, r * 0.75f), 11 * s,
          k.WorkersStatus->ActiveState ? Rgba(0.40f, 0.85f, 0.30f) : Rgba(0.50f, 0.50f, 0.50f));
    if (k.ExclamationMark) Exclamation(c.dl, c.Large(), m + ImVec2(r * 0.8f, -r * 0.8f), 16 * s);
    // A locked marker answers too: it tells what opens the building.
    NoteControl(c.dl, VillageClickerZone(k.building), {{m.x - r, m.y - r}, {m.x + r, m.y + r}});
    // The tap area is the square around the disc, and must stay the same rectangle and name as the
    // one noted above.
    if (c.hits->Button(VillageClickerZone(k.building), {{m.x - r, m.y - r}, {m.x + r, m.y + r}})) {
      if (usable)
        k.Clicked();
      else
        k.TapLocked();
    }
  }
}

void General(Canvas& c, GameManager& gm, VillageClicker& open, ImVec2 a, ImVec2 size, float y,
             ImVec2 leftButton, ImVec2 rightButton, ImVec2 buttonSize);
void Workers(Canvas& c, GameManager& gm, VillageClicker& open, VillageClickerWorkers& w, ImVec2 a,
             ImVec2 size, float y, ImVec2 leftButton, ImVec2 rightButton, ImVec2 buttonSize);

// Resource rows in two columns; returns the y below them.
float Rows(Canvas& c, const ResourcesShow& list, ImVec2 a, ImVec2 size, float top) {
  const float s = c.s;
  int shown = 0;
  // Here i is the resource's index and picks the icon, while shown counts the cells in use. Hidden
  // rows thus leave no gap and don't shift the icons.
  for (size_t i = 0; i < list.Resources.size(); ++i) {
    const auto& row = list.Resources[i];
    if (!row.shown) continue;
    // Cells fill left to right, then down: the fourth visible row (shown = 3) lands in the right
    // column, at top + 98 * s.
    const ImVec2 m(a.x + 80 * s + (shown % 2) * size.x / 2, top + 34 * s + (shown / 2) * 64 * s);
    ResourceIcon(c.dl, m, 24 * s, static_cast<int>(i));
    TextAt(c.dl, c.Large(), c.big, m + ImVec2(40 * s, -c.big / 2), FromColor(row.Count.color),
           row.Count.text);
    ++shown;
  }
  // Rounds up to whole lines: three visible rows take two lines, 128 * s, and an empty list
  // returns top unchanged.
  return top + ((shown + 1) / 2) * 64 * s;
}

void General(Canvas& c, GameManager& gm, VillageClicker& open, ImVec2 a, ImVec2 size, float y,
             ImVec2 leftButton, ImVec2 rightButton, ImVec2 buttonSize) {
  const float s = c.s;
  const UiTexts& t = gm.UI_.Texts;
  VillageClickerGeneral& general = open.FormGeneral;
  // The tool section is optional, and without it y stays put so the next section moves up.
  // NextInstrumentLevel is read with no check of its own, so it must be set whenever this one is
  // and the building is below its top level.
  if (general.CurInstrumentLevel) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 40 * s, y), kLabel, t.LevelCap);
    const ImVec2 m(a.x + size.x / 2 - 60 * s, y + 60 * s);
    InstrumentIcon(c.dl, m, 30 * s, open.Instrument);
    TextAt(c.dl, c.Large(), c.big, m + ImVec2(44 * s, -c.big / 2), Rgba(1, 1, 1),
           general.CurInstrumentLevel->text);
    if (!open.maxLevel) {
      TextCentered(c.dl, c.Large(), c.big, m + ImVec2(150 * s, 0), kLabel, "->");
      InstrumentIcon(c.dl, m + ImVec2(220 * s, 0), 30 * s, open.Instrument);
      TextAt(c.dl, c.Large(), c.big, m + ImVec2(264 * s, -c.big / 2), Rgba(0.55f, 1, 0.45f),
             general.NextInstrumentLevel->text);
    }
    y += 120 * s;
  }
  if (general.NewPotion && general.NewPotion->shown) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 40 * s, y), kLabel,
           t.NewPotion + " " + general.NewPotionName.text);
    y += 60 * s;
  }
  if (open.maxLevel) {
    TextCentered(c.dl, c.Large(), c.big, ImVec2(a.x + size.x / 2, y + 40 * s), kLabel, t.TopLevel);
  } else {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 40 * s, y), kLabel, t.UpgradeCost);
    Rows(c, general._ResourcesShow, a, size, y + 40 * s);
  }
  // Without a second window the upgrade button spans the panel, leaving 30 * s on both sides.
  const bool hasWindow = general.HasInterface();
  WindowButton(c, open, "ButtonUpgrade", -1, leftButton,
               hasWindow ? buttonSize : ImVec2(size.x - 60 * s, buttonSize.y),
               Rgba(0.30f, 0.62f, 0.25f, 0.95f), t.Upgrade, c.Large(), c.big);
  WindowButton(c, open, "Open", -1, rightButton, buttonSize, Rgba(0.30f, 0.45f, 0.65f, 0.95f),
               t.Open, c.Large(), c.big);
}

void Workers(Canvas& c, GameManager& gm, VillageClicker& open, VillageClickerWorkers& w, ImVec2 a,
             ImVec2 size, float y, ImVec2 leftButton, ImVec2 rightButton, ImVec2 buttonSize) {
  const float s = c.s;
  const UiTexts& t = gm.UI_.Texts;
  TextAt(c.dl, c.Large(), c.big, ImVec2(a.x + 40 * s, y), Rgba(1, 1, 1),
         t.TabWorkers + ": " + w.WorkersCount.text);
  y += 70 * s;
  // The food gauge: twelve hours at most.
  const ImVec2 g0(a.x + 40 * s, y), g1(a.x + size.x - 40 * s, y + 50 * s);
  c.dl->AddRectFilled(g0, g1, Rgba(0, 0, 0, 0.5f), 10 * s);
  // Keeps the bar inside its frame whatever fillAmount holds. A fill of 0.25 between x = 40 and x
  // = 440 ends at 140.
  const float fill = std::clamp(w.Progress.fillAmount, 0.0f, 1.0f);
  if (fill > 0)
    c.dl->AddRectFilled(g0, ImVec2(g0.x + (g1.x - g0.x) * fill, g1.y), Rgba(0.85f, 0.65f, 0.25f),
                        10 * s);
  TextCentered(c.dl, c.Regular(), c.fs, (g0 + g1) * 0.5f, Rgba(1, 1, 1),
               w.HasWorkers ? w.FoodLasts.text : t.Food + " " + w.ProgressTime.text);
  y += 80 * s;
  if (!w.HasWorkers) {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 40 * s, y), kLabel, t.HireWorkers);
  } else {
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 40 * s, y), kLabel, t.MakesPerHour);
    // Rows returns the y under its grid, so the lines below follow however many resources are
    // shown. With three of them, y moves down by 36 + 128 + 10 = 174 * s.
    y = Rows(c, w.ResourcesWillGet, a, size, y + 36 * s) + 10 * s;
    if (!w.FullAbsence.text.empty()) {
      TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 40 * s, y), Rgba(0.85f, 1, 0.75f),
             w.FullAbsence.text);
      y += 50 * s;
    }
    TextAt(c.dl, c.Regular(), c.fs, ImVec2(a.x + 40 * s, y), kLabel, t.FoodCosts);
    Rows(c, w.ResourcesFeed, a, size, y + 36 * s);
  }
  WindowButton(c, open, "Feed", -1, leftButton, buttonSize, Rgba(0.30f, 0.62f, 0.25f, 0.95f),
               t.Feed, c.Large(), c.big);
  // The label and the boosted flag belong to the village as a whole, so this button reads the same
  // in every building's panel.
  const auto& ads = gm.UI_.VillageUI.ADS;
  WindowButton(c, open, "Boost", -1, rightButton, buttonSize, Rgba(0.55f, 0.35f, 0.70f, 0.95f),
               ads.Label.text, c.Regular(), c.fs, ads.ADSboosted);
}

}  // namespace

// Names a marker's tap zone. Markers uses it both to note the control and to test the tap, so the
// names must differ between buildings.
std::string VillageClickerZone(Building b) {
  return std::string("VillageClicker.") + BuildingName(b);
}

void VillagePanels(Canvas& c, GameManager& gm) {
  UI& ui = gm.UI_;
  VillageButtons& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  if (!ui.VillageUI.shown || buttons.Clickers.empty()) return;
  const UiTexts& t = ui.Texts;
  const float s = c.s;

  // The village mark: some experience waits for an upgrade.
  if (buttons.ExclamationMark.Mark) {
    const ImVec2 a(c.W / 2 - 230 * s, 140 * s), b(c.W / 2 + 230 * s, 200 * s);
    Panel(c.dl, a, b, s);
    Exclamation(c.dl, c.Large(), a + ImVec2(34 * s, 30 * s), 20 * s);
    TextCentered(c.dl, c.Regular(), 26 * s, ImVec2(c.W / 2 + 20 * s, 170 * s), kLabel,
                 t.UpgradeToGrow);
  }
  NoteWorld(true);  // the markers stand on the buildings and pan with the village
  Markers(c, gm, buttons);
  // Switched off ahead of the early return below, so the mark doesn't stay on when no panel is
  // open.
  NoteWorld(false);

  // Asked after Markers has handled the taps, so a building opened by a tap can show its panel in
  // the same pass.
  VillageClicker* open = buttons.Opened();
  if (!open) return;
  // The panel covers the lower part of the screen, over the HUD, and takes the taps it covers;
  // in a wide window it keeps the width of a tall one.
  NoteLayer();
  // With s = 1, a c.W of 800 gives a width of 740, and a c.W of 2000 stops at 1020, centred from x
  // = 490.
  const ImVec2 size(std::min(c.W - 60 * s, 1020 * s), 860 * s);
  const ImVec2 a((c.W - size.x) / 2, c.H - size.y - 30 * s), b = a + size;
  Sheet(c, "VillageClicker.Form", a, b, Rgba(0.16f, 0.13f, 0.10f, 1.0f));
  TextCentered(c.dl, c.Title(), 56 * s, a + ImVec2(size.x / 2, 56 * s), Rgba(1, 0.88f, 0.55f),
               open->FormGeneral.Name.text);
  TextCentered(c.dl, c.Regular(), c.fs, a + ImVec2(size.x / 2, 108 * s), Rgba(0.95f, 0.9f, 0.8f),
               t.Level + " " + open->Level.text);
  WindowButton(c, *open, "Close", -1, ImVec2(b.x - 110 * s, a.y + 20 * s), ImVec2(90 * s, 80 * s),
               Rgba(0.55f, 0.30f, 0.25f, 0.95f), "X", c.Large(), c.big);

  float y = a.y + 140 * s;
  if (open->FormWokers) {  // tabs; the shown one looks pressed
    // The 90 * s are three gaps of 30 * s: left of, between and right of the tabs. A panel 1020
    // wide gets tabs of 465, starting at 30 and 525.
    const float tw = (size.x - 90 * s) / 2;
    // A tab button is active while its tab is hidden; the shown tab stands out.
    const ImU32 other = Rgba(0.40f, 0.32f, 0.22f, 0.95f),
                current = Rgba(0.75f, 0.55f, 0.25f, 0.95f);
    if (Button(c, ControlName(*open, "ButtonGeneral"), ImVec2(a.x + 30 * s, y), ImVec2(tw, 80 * s),
               open->ButtonGeneral.ActiveState ? other : current, t.TabBuilding, c.Regular(), c.fs))
      open->Press("ButtonGeneral", -1);
    // ButtonWorkers is dereferenced on the strength of the FormWokers check alone, so the two have
    // to be set together.
    if (Button(c, ControlName(*open, "ButtonWorkers"), ImVec2(a.x + 60 * s + tw, y),
               ImVec2(tw, 80 * s), open->ButtonWorkers->ActiveState ? other : current, t.TabWorkers,
               c.Regular(), c.fs))
      open->Press("ButtonWorkers", -1);
    y += 110 * s;
  }
  // Half the panel less its share of the gaps, matching the tabs above. The buttons start 140 * s
  // above the bottom edge and are 110 * s high, which leaves 30 * s below them.
  const ImVec2 buttonSize(size.x / 2 - 45 * s, 110 * s);
  const ImVec2 leftButton(a.x + 30 * s, b.y - 140 * s);
  const ImVec2 rightButton(a.x + size.x / 2 + 15 * s, b.y - 140 * s);
  // Read after the tabs have handled their presses. One form is drawn at most, General winning if
  // both are shown; with neither, only the header and tabs remain.
  if (open->FormGeneral.shown)
    General(c, gm, *open, a, size, y, leftButton, rightButton, buttonSize);
  else if (open->FormWokers && open->FormWokers->shown)
    Workers(c, gm, *open, *open->FormWokers, a, size, y, leftButton, rightButton, buttonSize);
}

}  // namespace korvanne::render::views
