// The click test's steps for the first-run tutorial: the start pages with the language choice,
// then every step by the button or the action it asks for (a run, the wood, the way home, the
// summary doubled by the advert, the drags, the Sawmill, the alchemist).
#include <memory>
#include <optional>

#include "Aim.h"
#include "ClickTest.h"
#include "data/ItemMapper.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Preferences.h"
#include "ui/Tutorial.h"
#include "ui/UI.h"
#include "views/Draw.h"
#include "village/Village.h"

namespace korvanne::render {

namespace {

// Fetched anew at each use and not kept, because it is null once the tutorial has ended.
TutorialController* Tutorial(GameManager& gm) {
  return gm.UI_.Notifications.tutorial();
}

// False when there is no tutorial, so a check for a step can't pass after the tutorial has closed.
bool AtStep(GameManager& gm, int step) {
  TutorialController* t = Tutorial(gm);
  return t && t->_step == step;
}

}  // namespace

// Queues a step that drags the village until `done` holds. The action just resets the counter; the
// gesture itself is made by the check, one phase at each call, and is repeated for as long as the
// camera hasn't arrived.
void ClickTest::DragVillage(const std::string& what, bool left, std::function<bool()> done,
                            const std::string& shot) {
  Add(
      what,
      [this] {
        // The counter is a member shared by the drag steps. Without the reset a second drag could
        // begin in the middle of a gesture, moving a finger that was never put down.
        drags_ = 0;
        return true;
      },
      [this, left, done] {
        // The goal may be reached in the middle of a drag. The step still plays the remaining
        // phases until the finger is lifted, so the next step doesn't start with a press under
        // way.
        if (done() && !holding_) return true;
        // A finger drag across the middle over six frames, the way the bubble shows it.
        const float w = static_cast<float>(host_.Width()), h = static_cast<float>(host_.Height());
        const float dir = left ? -1.0f : 1.0f;
        // Phase 0 presses, 1 to 4 move and 5 releases; the seventh call starts a new drag.
        const int phase = drags_ % 6;
        // The finger starts on the side it moves away from. On a width of 1000 a left drag presses
        // at 800 and moves through 650, 500 and 350 to 200; a right drag goes from 200 to 800.
        const float x0 = w * (0.5f - 0.3f * dir);
        if (phase == 0)
          Press({x0, h * 0.55f});
        else if (phase < 5)
          MoveTo({x0 + w * 0.15f * dir * static_cast<float>(phase), h * 0.55f});
        else
          Release();
        ++drags_;
        return false;
      },
      120, shot);
}

// Queues a step that keeps a finger on a tree until `done` holds. The action makes the first
// press, the `each` callback keeps the finger on a clear tree as the scene moves, and the check
// lifts it at the end.
void ClickTest::HoldOnTrees(const std::string& what, std::function<bool()> done, int timeout,
                            const std::string& shot) {
  GameManager& gm = host_.Game();
  const float w = static_cast<float>(host_.Width()), h = static_cast<float>(host_.Height());
  // A tree in view that no bubble or button covers: a press that starts on a widget mines
  // nothing until it is lifted.
  auto clearTree = [this, &gm, w, h](uint64_t keep) -> std::optional<Target> {
    // `keep` is the id of the tree already held, or 0 when none is. A control on top at the tree's
    // point rules it out, and the point is converted from the scene first because the controls are
    // looked up in the same coordinates the presses use.
    const auto t = ElementInView(gm, w, h, keep);
    if (!t || host_.Controls().TopAt(FromScene(t->screen))) return std::nullopt;
    return t;
  };
  Add(
      what,
      [this, clearTree] {
        // With no clear tree in view nothing is pressed and the action reports failure.
        const auto t = clearTree(0);
        if (!t) return false;
        target_ = t->id;
        return Press(FromScene(t->screen));
      },
      [this, done] {
        // The finger stays down until the goal is met and is lifted before the step passes, so the
        // next step can click freely.
        if (!done()) return false;
        Release();
        return true;
      },
      timeout, shot);
  // Follow the tree as the camera flies on; when it goes under a widget or out of view, lift
  // the finger and put it down on a clear one.
  steps_.back().each = [this, clearTree] {
    // The remembered tree counts just while the finger is down; after a release its id is out of
    // date and a new tree may be taken.
    const auto t = clearTree(holding_ ? target_ : 0);
    if (!t) {
      if (holding_) Release();
      return;
    }
    // Another tree needs a new press, not a move: the old hold is ended first, then the new id is
    // stored for the calls that follow.
    if (!holding_ || t->id != target_) {
      if (holding_) Release();
      target_ = t->id;
      Press(FromScene(t->screen));
      return;
    }
    // Still the same tree, so the finger just follows it without breaking the hold.
    MoveTo(FromScene(t->screen));
  };
}

// Queues the tutorial from the start pages to its end. The checks follow the controller's `_step`
// from 0 to 11, and each action is the one that step waits for, so a step can't be left out or
// moved without stranding those after it. It needs a game whose tutorial hasn't been played.
void ClickTest::BuildTutorial() {
  GameManager& gm = host_.Game();
  UI& ui = gm.UI_;
  const auto mode = [&gm] { return gm.GameControll.Mode; };
  using Mode = GameControll::GameModes;
  // Null once the pages have closed, so the checks test it before they ask for the page.
  auto pages = [&ui] { return ui.Notifications.startPages(); };

  Add(
      "a newcomer meets the start pages with the language choice", [] { return true; },
      [this, pages] { return pages() && pages()->Page() == 0 && Drawn("StartTutorial.English"); },
      30, "t01_language.png");
  Add(
      language_ == 1 ? "the Russian choice turns the game to Russian"
                     : "the English choice keeps the game in English",
      [this] { return Click(language_ == 1 ? "StartTutorial.Russian" : "StartTutorial.English"); },
      [this, &gm, &ui] {
        return gm.Prefs().GetInt("Localization", 0) == language_ && ui.Texts.Play == Text(13000);
      });
  // `page` is captured by value: the loop is long over when the lambdas run, and each must keep
  // its own number.
  for (int page = 1; page <= 2; ++page)
    Add(
        "the start page's button turns to page " + std::to_string(page),
        [this] { return Click("StartTutorial.Set"); },
        [pages, page] { return pages() && pages()->Page() == page; }, 30,
        page == 1 ? "t02_story.png" : "");
  // The third click on the same button: the first two turned to pages 1 and 2, and this one must
  // remove the pages and leave the tutorial at step 0 with its button drawn.
  Add(
      "the last start page's button closes them and the tutorial greets",
      [this] { return Click("StartTutorial.Set"); },
      [this, &gm, pages] {
        return !pages() && AtStep(gm, 0) && Drawn("TutorialController.NextStep");
      },
      30, "t03_welcome.png");
  Add(
      "the greeting holds back every tap but its own button", [] { return true; },
      [this] {
        return !host_.Controls().Reachable("PlayButton") &&
               !host_.Controls().Reachable("SwitchGameMode.ToMap") &&
               host_.Controls().Reachable("TutorialController.NextStep");
      });
  Add(
      "the greeting's button moves on to the play button",
      [this] { return Click("TutorialController.NextStep"); }, [&gm] { return AtStep(gm, 1); }, 30,
      "t04_to_play.png");
  Add(
      "the guide lets only the play button answer", [] { return true; },
      [this] {
        return host_.Controls().Reachable("PlayButton") &&
               !host_.Controls().Reachable("SwitchGameMode.ToMap");
      });
  Add(
      "the play button starts the tutorial's run", [this] { return Click("PlayButton"); },
      [&gm, mode] { return mode() == Mode::Farming && AtStep(gm, 2); }, 60);
  Add(
      "a newcomer is told to hold on a tree, by the tutorial", [] { return true; },
      [&gm, &ui] {
        // The texts are checked for being empty before the first is read. The run's own hold hint
        // must stay hidden, so that the player isn't told the same thing twice.
        TutorialController* t = Tutorial(gm);
        return t && !t->WindowTexts().empty() && t->WindowTexts()[0] == ui.Texts.Tutorial[2] &&
               !ui.GameUI.HoldHint.shown;
      },
      60, "t05_hold.png");
  HoldOnTrees(
      "the axe's first new level slides in its hint",
      [&ui] { return !ui.Notifications.notifications.empty(); }, 600, "t06_hint.png");
  // A hold of its own, since the one before lifted the finger when the hint appeared. Reaching
  // step 3 is the sign that the wood is complete.
  HoldOnTrees(
      "holding on trees gathers the tutorial's 20 wood", [&gm] { return AtStep(gm, 3); }, 900,
      "t07_wood.png");
  Add(
      "the way home is the one control that answers", [] { return true; },
      [this] { return host_.Controls().Reachable("SwitchGameMode.ToVillage"); });
  Add(
      "the village button brings the run home with its summary",
      [this] { return Click("SwitchGameMode.ToVillage"); },
      [&gm, &ui, mode] {
        // The mode, the open summary and the tutorial's step must all have changed; any one of
        // them alone could be seen while the way home is still under way.
        auto* end = ui.Notifications.farmingEnd();
        return mode() == Mode::Village && end && !end->destroyed && AtStep(gm, 4);
      },
      30, "t08_summary.png");
  // A newcomer who doubles the tutorial's run gets the doubled reward under the guide's
  // bubble; its only button must still answer a click at its middle.
  Add(
      "the tutorial's summary doubles by the advert",
      [this] { return Click("FarmingEnd.X2Button"); },
      [&ui] {
        // The doubled reward must have taken the summary's place, not opened on top of it. The
        // wait is longer than for a plain click because the advert comes first.
        auto* x2 = ui.Notifications.x2Complete();
        return x2 && !x2->destroyed && ui.Notifications.farmingEnd() == nullptr;
      },
      240, "t09_doubled.png");
  Add(
      "the guide leaves the doubled reward's button on top", [] { return true; },
      [this] { return host_.Controls().Reachable("X2Complete.Close"); });
  Add(
      "the doubled reward's button closes it and moves on to the drag",
      [this] { return Click("X2Complete.Close"); },
      [&gm, &ui] { return ui.Notifications.x2Complete() == nullptr && AtStep(gm, 5); }, 30,
      "t09_drag.png");
  // Step 5 waits for this drag, and step 6 shows that the camera has arrived. The next step clicks
  // the marker without scrolling, so it depends on where the camera stops here.
  DragVillage(
      "dragging the village left brings the camera to the sawmill", true,
      [&gm] { return AtStep(gm, 6); }, "t10_sawmill.png");
  Add(
      "the sawmill's marker, where the camera stopped, opens its panel",
      [this] { return Click(views::VillageClickerZone(Building::Sawmill)); },
      [&gm] {
        // Opened gives null while no panel is up. The building is compared too, so a neighbour's
        // panel opened by mistake doesn't pass.
        auto* open = gm.LocationControll_.VillageControll.VillageButtons.Opened();
        return open && open->building == Building::Sawmill;
      },
      30, "t11_sawmill_panel.png");
  // Pays with what the run brought in, so it depends on the earlier wood and summary steps. The
  // level must be exactly 1, and the tutorial must have noticed the building by moving to step 7.
  Add(
      "the tutorial's wood pays the first Sawmill",
      [this] { return Click("VillageClicker.ButtonUpgrade"); },
      [&gm] { return gm.VillageStatic.GetLevel(Building::Sawmill) == 1 && AtStep(gm, 7); }, 30,
      "t12_built.png");
  Add(
      "the step's button moves on before its delay",
      [this] { return Click("TutorialController.NextStep"); }, [&gm] { return AtStep(gm, 8); }, 30,
      "t13_feed.png");
  Add(
      "the feeding step's button moves on to the second drag",
      [this] { return Click("TutorialController.NextStep"); }, [&gm] { return AtStep(gm, 9); });
  DragVillage(
      "dragging the village right brings the camera to the alchemist", false,
      [&gm] { return AtStep(gm, 10); }, "t14_alchemist.png");
  // Needs both the tutorial's step 11 and an open lab window, which the last two steps then close
  // one after the other.
  Add(
      "the alchemist's step opens the lab's window",
      [this] { return Click("TutorialController.OpenAlchemy"); },
      [&gm, &ui] { return AtStep(gm, 11) && ui._alchemy && ui._alchemy->open; }, 30, "t15_lab.png");
  // AtStep is of no use here, as it is false both for another step and for no tutorial; the
  // controller itself must be gone.
  Add(
      "the farewell's button ends the tutorial",
      [this] { return Click("TutorialController.NextStep"); },
      [&gm] { return Tutorial(gm) == nullptr; });
  // The lab's window outlives the tutorial, so it is closed last, and the pointer going back to
  // null shows that it has gone.
  Add(
      "the lab's window closes by its own button", [this] { return Click("AlchemyUI.Close"); },
      [&ui] { return ui._alchemy == nullptr; });
}

}  // namespace korvanne::render
