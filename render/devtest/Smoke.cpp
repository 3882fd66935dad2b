/*
 * Plays a short scripted session through the game and reports whether each part of it appeared.
 * BeforeFrame runs once per frame and moves through numbered stages, each counting its own frames
 * from 1, steering the game by direct calls or the pointer and testing its state. A stage that
 * wants a picture only leaves its name; AfterDraw then writes the drawn frame and judges its
 * colours roughly. Check gathers the results of both in the console, the report and the failure
 * count.
 */
#include "Smoke.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "Aim.h"
#include "farming/Chests.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Camera.h"
#include "record/ResourcesS.h"
#include "ui/FarmingViews.h"
#include "ui/Navigation.h"
#include "ui/UI.h"

namespace korvanne::render {

namespace {

// Holds sums while Region is counting and means once it returns.
struct Stats {
  double r = 0, g = 0, b = 0;
  int near = 0;  // pixels within the tolerance of the colour asked for
};

// Mean colour of a region given in fractions of the picture, and how many pixels are close to
// `probe` (each channel within `tol`).
Stats Region(const std::vector<uint8_t>& px, int w, int h, float x0, float y0, float x1, float y1,
             int pr = -1, int pg = -1, int pb = -1, int tol = 40) {
  // The corners are cut down to whole pixels and the far edges are left out: 0.2 to 0.8 of a width
  // of 1000 reads columns 200 to 799.
  Stats s;
  const int ax = static_cast<int>(x0 * w), bx = static_cast<int>(x1 * w);
  const int ay = static_cast<int>(y0 * h), by = static_cast<int>(y1 * h);
  long n = 0;
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x) {
      // Three bytes per pixel, rows packed without padding. The cast comes before the
      // multiplication so that the index is computed in size_t.
      const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
      s.r += p[0];
      s.g += p[1];
      s.b += p[2];
      ++n;
      // The default probe of -1 turns the matching off, so callers that only want the mean get
      // near = 0.
      if (pr >= 0 && std::abs(p[0] - pr) <= tol && std::abs(p[1] - pg) <= tol &&
          std::abs(p[2] - pb) <= tol)
        ++s.near;
    }
  // A region too small to hold a pixel keeps its zeros instead of dividing by 0.
  if (n) {
    s.r /= n;
    s.g /= n;
    s.b /= n;
  }
  return s;
}

std::string Rgb(const Stats& s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f, %.0f)", s.r, s.g, s.b);
  return buf;
}

}  // namespace

Smoke::Smoke(SmokeHost& host, std::string dir) : host_(host), dir_(std::move(dir)) {
  std::filesystem::create_directories(dir_);
  report_.open(dir_ + "/report.txt");
}

// A failure is counted and the script carries on, so one run reports everything that went wrong.
void Smoke::Check(bool ok, const std::string& what) {
  const std::string line = std::string(ok ? "ok   " : "FAIL ") + what;
  std::cout << "smoke: " << line << std::endl;
  report_ << line << "\n";
  if (!ok) ++failures_;
}

void Smoke::Shot(const std::string& name) {
  // There is room for one name only, so a second request before the next draw would replace the
  // first.
  pendingShot_ = name;
}

// Keeps the id of the element found and hands it to the next search. False means nothing is in
// view, and the pointer is left as it was, so the caller has to lift it.
bool Smoke::AimAtElement() {
  const auto t = ElementInView(host_.Game(), static_cast<float>(host_.Width()),
                               static_cast<float>(host_.Height()), target_);
  if (!t) return false;
  target_ = t->id;
  host_.Pointer(t->screen, true);
  return true;
}

bool Smoke::AimAtChest() {
  const auto t = ChestInView(host_.Game(), static_cast<float>(host_.Width()),
                             static_cast<float>(host_.Height()));
  if (!t) return false;
  host_.Pointer(t->screen, true);
  return true;
}

bool Smoke::BeforeFrame() {
  GameManager& gm = host_.Game();
  UI& ui = gm.UI_;
  ++frame_;
  // frame_ restarts with each stage while total_ never does. As next() sets frame_ to 0 and this
  // increment comes first, every stage sees 1 on its first call.
  ++total_;
  auto next = [&] {
    ++stage_;
    frame_ = 0;
  };
  if (total_ > 700) {  // 70 seconds of game time: something is stuck
    Check(false, "the script finished in time (stuck at stage " + std::to_string(stage_) + ")");
    return false;
  }
  switch (stage_) {
    case 0:  // the loading screen covers the start
      if (frame_ == 4) {
        Check(ui.Preloader.Form && ui.Preloader.Button, "the loading screen is up at start");
        Shot("01_loading.png");
        next();
      }
      break;
    case 1:  // a tap on it, then the village
      if (frame_ == 1) {
        ui.Preloader.Click();
        // The smoke test looks at the game itself; the click test walks the first-run tutorial.
        ui.Notifications.DiscardTutorial();
      }
      if (frame_ == 8) {
        Check(!ui.Preloader.Form, "the loading screen is gone after a tap");
        Check(ui.VillageUI.shown && !ui.GameUI.shown, "the village interface is shown");
        Check(gm.GameControll.Mode == GameControll::GameModes::Village,
              "the game is in the village");
        Shot("02_village.png");
        next();
      }
      break;
    case 2:  // play: the camera flies out over the countryside
      if (frame_ == 1) ui.SwitchGameMode.StartGame();
      if (frame_ == 75) {
        Check(gm.GameControll.Mode == GameControll::GameModes::Farming, "a farming run started");
        Check(ui.GameUI.shown && !ui.VillageUI.shown, "the farming interface is shown");
        Check(gm.Navigation_.position >= 1, "the camera reached the first location");
        Shot("03_farming.png");
        next();
      }
      break;
    case 3: {  // hold the pointer on elements until a few are cut
      // An element stays cut over many frames, so its id goes into a set and is counted once. The
      // first cut sets shotIn_ to 5; the block below already takes one off in the same call, so
      // the picture is asked for four frames later.
      for (Element* e : gm.LocationControll_.LiveElements())
        if (e->IsCut() && cut_.insert(e->gameObject->Id()).second && ++cuts_ == 1) shotIn_ = 5;
      if (shotIn_ > 0) {  // the first gain is flying to the bar: look at it
        host_.Pointer({0, 0}, false);
        if (--shotIn_ == 0) {
          const auto& bar = ui.GameUI.AvailableResources;
          Check(!bar.Resources.empty() && bar.Resources[0].shown &&
                    !bar.Resources[0].Count.text.empty(),
                "the resource bar shows Wood after a cut (" +
                    (bar.Resources.empty() ? std::string("-") : bar.Resources[0].Count.text) + ")");
          Check(gm.ResourcesS.GetResource(0) >= 1, "the store holds the wood");
          Shot("04_cut.png");
        }
        break;
      }
      // Three cuts end the stage early. After 200 frames a single cut is enough to pass, since how
      // many elements come within reach differs between runs.
      if (cuts_ >= 3 || frame_ > 200) {
        Check(cuts_ > 0, "elements were cut (" + std::to_string(cuts_) + ")");
        host_.Pointer({0, 0}, false);
        next();
        break;
      }
      if (!AimAtElement()) host_.Pointer({0, 0}, false);
      break;
    }
    case 4: {  // a chest, if one stands in view: tap it and pick the locks
      if (frame_ == 1 && !AimAtChest()) {
        report_ << "note no chest in view on this run; the lock game was not played\n";
        // Set by hand because next() would lead to the lock stage, which has no panel to work on.
        stage_ = 6;
        frame_ = 0;
        break;
      }
      if (frame_ == 2) host_.Pointer({0, 0}, false);
      if (frame_ == 6) {
        Check(!ui.GameUI.ChestPanels.empty(), "the lock panel opens on a tapped chest");
        Shot("05_chest.png");
        next();
      }
      break;
    }
    case 5: {  // one lock per half second, as a player taps them
      if (ui.GameUI.ChestPanels.empty()) {
        next();
        break;
      }
      // Tries the first lock still at 0 on frames 5, 10 and so on to 30, six tries for three
      // locks. The stage moves on after that whether or not they opened, and nothing is checked
      // about the outcome.
      if (frame_ % 5 == 0) {
        auto& panel = ui.GameUI.ChestPanels.front();
        for (int i = 0; i < 3; ++i)
          if (panel.form[static_cast<size_t>(i)] == 0) {
            panel.chest->Locks[static_cast<size_t>(i)]->TryOpen(i);
            break;
          }
      }
      if (frame_ > 30) next();
      break;
    }
    case 6:  // back to the village: the run summary
      if (frame_ == 1) {
        host_.Pointer({0, 0}, false);
        ui.SwitchGameMode.ToVillage();
      }
      if (frame_ == 6) {
        FarmingEnd* end = ui.Notifications.farmingEnd();
        Check(end && !end->destroyed, "the run summary opens in the village");
        Check(end && !end->Container.Resources.empty() && end->Container.Resources[0].shown,
              "the run summary lists the wood of the run");
        Shot("06_summary.png");
        next();
      }
      break;
    case 7:
      if (frame_ == 1)
        if (FarmingEnd* end = ui.Notifications.farmingEnd()) end->Close();
      if (frame_ == 5) {
        Check(ui.Notifications.farmingEnd() == nullptr, "the summary closes");
        Check(ui.VillageUI.AvailableResources.Resources.size() > 0 &&
                  ui.VillageUI.AvailableResources.Resources[0].shown,
              "the village resource bar shows the wood");
        Shot("07_village_after.png");
        next();
      }
      break;
    case 8:  // the map and back
      if (frame_ == 1) ui.SwitchGameMode.ToMap();
      if (frame_ == 4) {
        Check(ui.MapUI.shown && !ui.VillageUI.shown, "the map interface is shown");
        Shot("08_map.png");
      }
      if (frame_ == 6) {
        ui.SwitchGameMode.ToVillage();
        next();
      }
      break;
    default:
      finished_ = true;
      return false;
  }
  return true;
}

void Smoke::AfterDraw() {
  if (pendingShot_.empty()) return;
  const std::string name = pendingShot_;
  // Cleared before the picture is taken, so each request gives one file and later frames return at
  // once.
  pendingShot_.clear();
  const int w = host_.Width(), h = host_.Height();
  const auto px = host_.Pixels();
  std::string error;
  Check(WritePng(dir_ + "/" + name, w, h, px, error), "wrote " + name);
  // Loose looks of each picture.
  if (name == "01_loading.png") {
    Stats top = Region(px, w, h, 0.0f, 0.0f, 1.0f, 0.15f);
    // Blue must lead red and also be bright, as a dark picture with a slight blue tint would pass
    // the first test alone.
    Check(top.b > top.r && top.b > 120, "the loading screen shows a blue sky " + Rgb(top));
  } else if (name == "02_village.png" || name == "03_farming.png") {
    Stats mid = Region(px, w, h, 0.2f, 0.35f, 0.8f, 0.65f);
    Check(mid.g > mid.r && mid.g > mid.b,
          "the middle of the view is green countryside " + Rgb(mid));
    Stats top = Region(px, w, h, 0.0f, 0.0f, 1.0f, 1.0f);
    // The three channel means are added up, so 150 stands for an average of 50 each.
    Check(top.r + top.g + top.b > 150, "the picture is not black " + Rgb(top));
  } else if (name == "04_cut.png") {
    // The wood icon's light end grain in the resource bar at the top left.
    Stats bar = Region(px, w, h, 0.02f, 0.08f, 0.25f, 0.16f, 217, 168, 107, 30);
    // Counts pixels within 30 of the probe colour on every channel; the mean of the region would
    // hardly show so small an icon.
    Check(bar.near > 20,
          "the resource bar draws a wood icon (" + std::to_string(bar.near) + " px)");
  } else if (name == "06_summary.png") {
    Stats panel = Region(px, w, h, 0.3f, 0.45f, 0.7f, 0.5f);
    // Written as a sum like the one above: the panel counts as dark when the channels average
    // below 110.
    Check(panel.r + panel.g + panel.b < 3 * 110,
          "the summary panel covers the middle " + Rgb(panel));
  }
}

}  // namespace korvanne::render
