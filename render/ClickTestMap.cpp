// The click test's steps for the raids window, the world map, the leaderboard and the village
// slider.
#include <cmath>
#include <memory>
#include <string>

#include "ClickTest.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Hits.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "views/Draw.h"

namespace korvanne::render {

namespace {

using Mode = GameControll::GameModes;
using Status = RaidsStatic::RaidStatus;

// Used to compare the whole stock before and after a claim, so the check does not depend on which
// resources the loot holds.
float Total(const std::vector<float>& v) {
  float t = 0;
  for (float x : v) t += x;
  return t;
}

}  // namespace

// Queues the steps without playing them: the lambdas run frames later, after this function has
// returned. The references taken here to the raids, the village buttons and the slider must
// therefore stay valid for the whole script, and helper lambdas are captured by value. Steps lean
// on the state the previous ones leave behind, so moving one breaks those after it.
void ClickTest::BuildMapAndRaids() {
  GameManager& gm = host_.Game();
  UI& ui = gm.UI_;
  auto& raids = gm.Data.EditRecord().Raids;
  auto& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  const auto mode = [&gm] { return gm.GameControll.Mode; };
  auto fill = [&gm] {
    for (int k = 0; k < ResourcesTypesCount; ++k) gm.ResourcesS.SetResource(k, 1e6f);
  };
  // Looked up afresh on each call, because the window comes and goes between steps and a kept
  // pointer would go stale. Null means absent or closed.
  auto raidsWindow = [&ui]() -> korvanne::RaidsUI* {
    return ui._raids && ui._raids->open ? ui._raids : nullptr;
  };
  // Reads which form a lot shows. A missing window or a lot past the end gives None, so a check
  // made while the window rebuilds fails quietly and is tried again next frame.
  auto form = [raidsWindow](int lot) {
    korvanne::RaidsUI* w = raidsWindow();
    return w && lot < w->WindowLots() ? w->Container.Lots[static_cast<size_t>(lot)]->FormKind
                                      : RaidLotForm::None;
  };

  Add(
      "five raids are on offer (made through the game state, as if 25 minutes had passed)",
      [&gm, &raids] {
        // Clearing first makes the count exactly five whatever the record held, and later steps
        // count on that number.
        raids.clear();
        for (int i = 0; i < 5; ++i) gm.RaidsStatic.AddRaid();
        gm.RaidsStatic.raidsTicks = 0;
        return true;
      },
      [&raids] { return raids.size() == 5; });
  Reveal(Building::Raids);
  Add(
      "the raiders' marker opens their panel",
      [this] { return Click(views::VillageClickerZone(Building::Raids)); },
      [&buttons] {
        VillageClicker* c = buttons.Opened();
        return c && c->building == Building::Raids;
      });
  Add(
      "the panel's open button opens the raids window, a lot per raid",
      [this] { return Click("VillageClicker.Open"); },
      [raidsWindow] {
        // The five lots match the five raids made above, and "1/5" means the list opens at its
        // first lot.
        korvanne::RaidsUI* w = raidsWindow();
        return w && w->WindowLots() == 5 && w->Container.ItemCounter.text == "1/5";
      },
      30, "20_raids.png");
  Add(
      "with too little in stock the send button is inactive and the shortfall shows",
      [&gm] {
        // The stock is emptied for this step; the next one has to fill it again before it can send
        // a raid.
        for (int k = 0; k < ResourcesTypesCount; ++k) gm.ResourcesS.SetResource(k, 0);
        return true;
      },
      [this, raidsWindow] {
        korvanne::RaidsUI* w = raidsWindow();
        // A missing zone fails the check, so the button has to be drawn and disabled; its absence
        // does not pass for being inactive.
        const Zone* z = host_.Controls().Find("RaidsUI.0.ToExpedition");
        return w && z && !z->enabled && w->Container.Lots[0]->Form->Shortfall.shown;
      },
      40, "21_raids_short.png");
  Add(
      "once the stock covers it, the send button sends the raid",
      [this, fill] {
        // If the click is not possible yet, the act runs again and refills; the amounts are set,
        // not added, so repeating it changes nothing.
        fill();
        return Click("RaidsUI.0.ToExpedition");
      },
      [&raids, form] {
        // Both sides are checked: the status in the record and the form the window shows for it.
        return raids[0].Status == Status::InExpedition && form(0) == RaidLotForm::InExpedition;
      },
      40);
  Add(
      "the lot under way counts its time down and offers the village boost", [] { return true; },
      [this, raidsWindow, &raids] {
        korvanne::RaidsUI* w = raidsWindow();
        if (!w || !Drawn("RaidsUI.0.ToMap")) return false;
        const auto& e = *w->Container.Lots[0]->Form;
        return e.ExpeditionTime.text.find(':') != std::string::npos && raids[0].Progress > 0;
      },
      40, "22_raid_away.png");
  Add(
      "a raid that returns shows its loot at once (its time run out through the game state)",
      [&raids] {
        // The remaining progress is cut short but the status is left alone, so the change to
        // Complete has to come from the running game.
        raids[0].Progress = 0.5f;
        return true;
      },
      [&raids, form] {
        return raids[0].Status == Status::Complete && form(0) == RaidLotForm::Complete;
      },
      60, "23_raid_back.png");
  // Shared pointers carry the values from the act to the check, since plain locals would be gone
  // by the time either runs.
  auto before = std::make_shared<float>(0);
  auto score = std::make_shared<int>(0);
  Add(
      "the claim button adds the loot and the score once, and the lot folds away",
      [this, &gm, before, score] {
        *before = Total(gm.ResourcesS.GetAllResources());
        *score = gm.Data.Record().Score;
        // The totals are taken just before the click, and again on a retry, so the check compares
        // against the state right before the claim.
        return Click("RaidsUI.0.Claim");
      },
      [&gm, &raids, before, score, raidsWindow] {
        korvanne::RaidsUI* w = raidsWindow();
        // Five raids less the claimed one leave four, in the record and in the window alike.
        return w && raids.size() == 4 && w->WindowLots() == 4 &&
               Total(gm.ResourcesS.GetAllResources()) > *before && gm.Data.Record().Score > *score;
      },
      40);
  // The claimed raid has left the list, so index 0 is now a different raid, and sending it gives
  // the map a travel line to show.
  Add(
      "the next raid is sent too", [this] { return Click("RaidsUI.0.ToExpedition"); },
      [&raids] { return raids[0].Status == Status::InExpedition; });
  Add(
      "a lot's map button closes the window and shows its place on the map",
      [this] { return Click("RaidsUI.1.ToMap"); },
      [&gm, &ui, &raids, mode] {
        // The raid's PositionID picks its place, and the camera target is compared in x and z,
        // leaving height out. A null window pointer shows it was closed, not merely covered.
        const auto& places = gm.RaidsStatic.RaidElements();
        const float* p = places[static_cast<size_t>(raids[1].PositionID)].Position;
        const glm::vec3 t = gm.Navigation_.targetPosition;
        return mode() == Mode::Map && ui._raids == nullptr && ui.MapControll.shown &&
               std::fabs(t.x - p[0]) < 0.01f && std::fabs(t.z - p[2]) < 0.01f;
      },
      30, "24_map.png");
  Add(
      "the raid under way has its travel line with the time left on it", [] { return true; },
      [&ui] {
        for (const MapClickerRaid& r : ui.MapControll.Clickers.Raids)
          if (r.ID == 0) return r._raid.has_value() && !r._raid->Time.text.empty();
        return false;
      });
  // Stays -1 until a marker is chosen, which the check treats as a failure before using it as an
  // index.
  auto picked = std::make_shared<int>(-1);
  Add(
      "a raid's marker opens the raids window with that raid selected",
      [this, picked, &raids, &gm] {
        gm.RaidsStatic.raidsTicks = 0;  // no new offer rebuilds the list meanwhile
        // The last raid whose marker is wholly in view, so the list must scroll to it (a
        // marker cut by the window's edge is aimed at the part in view, which another control
        // may cover).
        const glm::vec2 window(static_cast<float>(host_.Width()),
                               static_cast<float>(host_.Height()));
        // Short-circuiting keeps the rectangle tests from touching a null zone when a marker was
        // not drawn.
        for (int i = static_cast<int>(raids.size()) - 1; i >= 0; --i)
          if (const Zone* z = host_.Controls().Find("MapClickerRaid." + std::to_string(i));
              z && z->rect.min.x >= 0 && z->rect.min.y >= 0 && z->rect.max.x <= window.x &&
              z->rect.max.y <= window.y &&
              host_.Controls().Reachable("MapClickerRaid." + std::to_string(i))) {
            *picked = i;
            return Click("MapClickerRaid." + std::to_string(i));
          }
        // No marker fits yet: the search is repeated next frame until the step times out.
        return false;
      },
      [raidsWindow, picked, &raids] {
        korvanne::RaidsUI* w = raidsWindow();
        if (!w || *picked < 0) return false;
        const float n = static_cast<float>(raids.size());
        // The scroll position runs from 1 at the first lot to 0 at the last. With four raids,
        // index 3 expects 0 and index 2 expects 1/3; a single raid expects 1, which also avoids
        // dividing by zero.
        const float expect = n > 1 ? 1.0f - static_cast<float>(*picked) / (n - 1) : 1.0f;
        const auto& lot = *w->Container.Lots[static_cast<size_t>(*picked)];
        return lot.Form && lot.Form->Animator.last == "Highlight" &&
               std::fabs(w->Container.ScrollRect - expect) < 1e-4f;
      },
      30, "25_raids_from_map.png");
  auto scrolled = std::make_shared<float>(0);
  Add(
      "a finger drag scrolls the list and the counter follows",
      [this, raidsWindow, scrolled] {
        korvanne::RaidsUI* w = raidsWindow();
        const Zone* list = host_.Controls().Find("RaidsUI.Form.List");
        if (!w || !list) return false;
        *scrolled = w->Container.ScrollRect;
        // Toward the end the list has room to go; from the top, drag up.
        const glm::vec2 c = list->rect.Center();
        // Drawable y grows downward, so -1 moves the finger up. After a jump to the last lot the
        // position is 0, and the finger goes down instead.
        const float dir = *scrolled > 0.5f ? -1.0f : 1.0f;
        drags_ = 0;
        // Set from inside the act because the gesture needs the list's rectangle as it is now;
        // step_ is the step being played.
        steps_[step_].each = [this, c, dir] {
          // One phase a frame: press at 0, moves of 60 to 300 pixels at 1 to 5, release at 6, then
          // nothing.
          const int phase = drags_++;
          if (phase == 0)
            Press(c);
          else if (phase < 6)
            MoveTo(c + glm::vec2(0, dir * 60.0f * static_cast<float>(phase)));
          else if (phase == 6)
            Release();
        };
        return true;
      },
      [raidsWindow, scrolled, this] {
        // A count above 6 means the release has been sent, so the next step does not start with
        // the finger down.
        korvanne::RaidsUI* w = raidsWindow();
        return w && drags_ > 6 && std::fabs(w->Container.ScrollRect - *scrolled) > 0.05f &&
               raidsWindow() != nullptr;
      },
      40);
  Add(
      "the raids window's close button closes it over the map",
      [this] { return Click("RaidsUI.Close"); },
      [&ui, raidsWindow, mode] {
        return raidsWindow() == nullptr && mode() == Mode::Map && ui.MapUI.shown;
      });

  Add(
      "the leaderboard button on the map opens the rivals, the last slot first",
      [this] { return Click("LeaderboardWindowOpen.OpenLeaderBoard"); },
      [&ui, &gm] {
        LeaderboardUI* w = ui._leaderboard;
        if (!w || !w->open || w->WindowLots() != 9) return false;
        // The rows run opposite to the record: the first row is the last of the stored rivals.
        return w->Container.Lots.front().UserName.text == gm.Data.Record().Enemies.back().Name &&
               w->UserScore.text == std::to_string(gm.Data.Record().Score);
      },
      30, "26_leaderboard.png");
  // On the services: the name typed in the settings heads the window, and the rival who was on
  // the day's board before this game started is among the rows.
  if (Online())
    Add(
        "the leaderboard shows the typed name and a rival from the day's board",
        [] { return true; },
        [&ui] {
          LeaderboardUI* w = ui._leaderboard;
          if (!w || w->UserName.text != KeptName) return false;
          // The row's position is not fixed, so the rows are searched; the match also needs a
          // place filled in.
          for (const auto& lot : w->Container.Lots)
            if (lot.UserName.text == "Borya" && !lot.UserPlace.text.empty()) return true;
          return false;
        },
        30, "42_leaderboard_online.png");
  Add(
      "the leaderboard's close button closes it", [this] { return Click("LeaderboardUI.Close"); },
      [&ui] { return ui._leaderboard == nullptr; });

  // The player's sector may lie outside the view: drag the map toward it.
  Add(
      "a drag pans the map to the player's sector",
      [this] {
        // The act just resets the counter. The dragging is done in the check, which runs each
        // waiting frame and so can aim again as the map moves.
        drags_ = 0;
        return true;
      },
      [this, &gm] {
        // Being in view is not enough: a gesture in progress is finished first, so the following
        // click does not land in mid-drag.
        if (Drawn("MapClickerUser.ToHome") && !holding_) return true;
        const glm::vec3 to =
            gm.UI_.MapControll.Clickers.SectorPosition() - gm.Navigation_.targetPosition;
        const float w = static_cast<float>(host_.Width()), h = static_cast<float>(host_.Height());
        const glm::vec2 from(w * 0.5f, h * 0.62f);
        // The map moves opposite to the finger: 0.02 world units a pixel.
        glm::vec2 step(-to.x / 0.02f, to.z / 0.02f);
        // Caps a drag at 240 pixels, keeping its direction. A sector 6 units away in x gives 300
        // pixels, scaled to 240 or 4.8 units, and the next drag covers the rest.
        const float len = glm::length(step);
        if (len > 240.0f) step *= 240.0f / len;
        // A drag takes five frames: press, moves to 1/3, 2/3 and the full step, release. The
        // 200-frame limit leaves room for 40 of them.
        const int phase = drags_ % 5;
        if (phase == 0)
          Press(from);
        else if (phase < 4)
          MoveTo(from + step * (static_cast<float>(phase) / 3.0f));
        else
          Release();
        ++drags_;
        return false;
      },
      200);
  Add(
      "the player's sector leads home", [this] { return Click("MapClickerUser.ToHome"); },
      [&ui, mode] { return mode() == Mode::Village && ui.VillageUI.shown && !ui.MapUI.shown; }, 30);
  Add(
      "the village's map button opens the map on the player's own sector",
      [this] { return Click("SwitchGameMode.ToMap"); },
      [this, &gm, mode] {
        const glm::vec3 d =
            gm.Navigation_.targetPosition - gm.UI_.MapControll.Clickers.SectorPosition();
        return mode() == Mode::Map && glm::length(d) < 0.01f && Drawn("MapClickerUser.ToHome");
      },
      30);
  Add(
      "the map's village button goes home the same way",
      [this] { return Click("SwitchGameMode.ToVillage"); },
      [&ui, mode] { return mode() == Mode::Village && ui.VillageUI.shown; });

  // The slider along the bottom of the village.
  auto& slider = ui.VillageUI.VillageSlider;
  Add(
      "dragging the slider to its right end pans the village there and dims the right arrow",
      [this] {
        const Zone* z = host_.Controls().Find("VillageSlider");
        if (!z) return false;
        const glm::vec2 c = z->rect.Center();
        // Ten pixels inside the edge, so the finger ends on the slider itself.
        const float right = z->rect.max.x - 10.0f;
        drags_ = 0;
        steps_[step_].each = [this, c, right] {
          const int phase = drags_++;
          if (phase == 0)
            Press(c);
          else if (phase < 6)
            MoveTo({c.x + (right - c.x) * static_cast<float>(phase) / 5.0f, c.y});
          else if (phase == 6)
            Release();
        };
        return true;
      },
      [&slider, &gm, this] {
        // The release comes at phase 6, so a count above 8 leaves two more frames for the slider
        // to let go and settle.
        return drags_ > 8 && !slider.drag && slider.value > 0.8f && !slider.ArrowRight.isActive &&
               gm.Navigation_.targetPosition.x > 0.8f * gm.Navigation_.MaxOffset;
      },
      60, "27_slider_right.png");
  auto x = std::make_shared<float>(0);
  Add(
      "the left arrow pans the village back a step and the right arrow lights again",
      [this, &gm, x] {
        *x = gm.Navigation_.targetPosition.x;
        return Click("VillageSlider.ArrowLeft");
      },
      [&slider, &gm, x] {
        // A move of more than one world unit is asked for, so slight drift does not count as a
        // step.
        return gm.Navigation_.targetPosition.x < *x - 1.0f && slider.ArrowRight.isActive;
      },
      40, "28_slider_arrow.png");
  Add(
      "the right arrow pans it forward again",
      [this, &gm, x] {
        *x = gm.Navigation_.targetPosition.x;
        // The start is taken anew, since the left arrow has moved the target since the last
        // reading.
        return Click("VillageSlider.ArrowRight");
      },
      [&gm, x] { return gm.Navigation_.targetPosition.x > *x + 1.0f; }, 40);
}

}  // namespace korvanne::render
