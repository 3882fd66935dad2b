/*
 * Plays the game through its real window by sending mouse and key input with the xdotool program,
 * then watching the game's state for the effect. The Build methods only queue steps; BeforeFrame
 * later works through them in order, first repeating a step's act until it succeeds, then polling
 * its done. AfterDraw checks the layout of the drawn frame and saves the picture a finished step
 * asked for. Steps rely on the mode, panels and sound setting that earlier ones left behind, so
 * moving or removing one changes the start of those after it. Timeouts are counted in frames, not
 * in seconds.
 */
#include "ClickTest.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <glm/common.hpp>

#include "Aim.h"
#include "Views.h"
#include "alchemy/Alchemy.h"
#include "data/ItemMapper.h"
#include "farming/Chests.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/DesktopPaths.h"
#include "platform/Hits.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/Navigation.h"
#include "ui/UI.h"
#include "ui/VillagePanels.h"
#include "views/Draw.h"
#include "village/Village.h"

// POSIX leaves this declaration to the program. Spawn hands it to the child, which needs the
// environment to find the display server.
extern char** environ;

namespace korvanne::render {

namespace {

// Looks only at the toasts on screen now, and both the text and the icon must match. A toast that
// has already gone is missed, so the steps ask again on each frame.
bool HasToast(GameManager& gm, const std::string& text, ToastIcon icon) {
  for (const Toast& t : gm.UI_.Toasts.Shown())
    if (t.text == text && t.icon == icon) return true;
  return false;
}

int OpenWindows(GameManager& gm) {
  int n = 0;
  for (const auto& w : gm.UI_.AllWindows()) n += w->open ? 1 : 0;
  return n;
}

// A folder that cannot be opened counts as 0, because the error lands in ec and stops the loop
// before its first turn. The count can therefore go from 0 to 1 when a screenshot creates the
// folder.
size_t FilesIn(const std::string& dir) {
  std::error_code ec;
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); ++it)
    ++n;
  return n;
}

// One sum over all kinds lets a step see that something was gained without knowing which kind. A
// loss in one kind can hide a gain in another.
float Total(const std::vector<float>& v) {
  float t = 0;
  for (float x : v) t += x;
  return t;
}

}  // namespace

ClickTest::ClickTest(SmokeHost& host, std::string dir, int language)
    : host_(host), dir_(std::move(dir)), language_(language) {
  // Creates dir_ along with its layout folder, and has to come before the two opens below, which
  // do not create folders.
  std::filesystem::create_directories(dir_ + "/layout");
  report_.open(dir_ + "/report.txt");
  layoutReport_.open(dir_ + "/layout.txt");
  // Notes the screen as it was when the log began, for CheckLayout to compare with the screen once
  // the drawing is over.
  layout_.began = [this] { frameScreen_ = ScreenName(); };
  host_.KeepLayout(&layout_);
  Build();
}

// The host keeps a pointer to layout_, a member of this object, so it must be withdrawn before the
// member goes. The host must still be alive at this point.
ClickTest::~ClickTest() {
  host_.KeepLayout(nullptr);
}

// Language 1 is Russian and any other value is English; `other` swaps the two. With language_ 1
// and other true, true != true is false, which gives the English text. An unknown id gives an
// empty string.
std::string ClickTest::Text(int id, bool other) const {
  const auto* t = host_.Game().ItemMapper.Data->FindText(id);
  if (!t) return {};
  return (language_ == 1) != other ? t->Russian : t->English;
}

// Builds a path such as Farming/<window>/Settings. Loading wins over the game mode, and windows
// follow in stack order. CheckLayout uses the result as part of its keys, so any change to the
// format also changes which findings count as repeats.
std::string ClickTest::ScreenName() const {
  GameManager& gm = host_.Game();
  std::string name = gm.UI_.Preloader.Form                                      ? "Loading"
                     : gm.GameControll.Mode == GameControll::GameModes::Farming ? "Farming"
                     : gm.GameControll.Mode == GameControll::GameModes::Map     ? "Map"
                                                                                : "Village";
  for (const Window* w : gm.UI_.Stack()) name += "/" + w->WindowName();
  if (gm.UI_.Settings.shown) name += "/Settings";
  return name;
}

// Runs after each drawn frame, so the same fault would come up again and again; the two seen sets
// let each one through once for its screen.
void ClickTest::CheckLayout() {
  // One frame shows one screen: a screen that changed while the views drew shows the views
  // drawn before the change in the old state and those after in the new one.
  const std::string screen = ScreenName();
  // A mixed frame is reported once for each ordered pair of screens and leaves before the layout
  // check, since findings from it would belong to neither screen.
  if (screen != frameScreen_) {
    if (mixedSeen_.insert(frameScreen_ + "|" + screen).second) {
      char name[32];
      // The counter is shared with the ordinary layout pictures below, so the numbers run on
      // across both kinds: mixed-001.png may be followed by 002.png.
      std::snprintf(name, sizeof name, "layout/mixed-%03d.png", ++layoutShots_);
      host_.SavePng(dir_ + "/" + name);
      Check(false, "one frame drew two screens, " + frameScreen_ + " and " + screen + " (step " +
                       std::to_string(step_ + 1) + ", screenshot " + dir_ + "/" + name + ")");
    }
    return;
  }
  const auto findings =
      layout_.Check(static_cast<float>(host_.Width()), static_cast<float>(host_.Height()));
  std::string shot;
  for (const LayoutFinding& f : findings) {
    // The screen is part of the key, so the same finding on another screen is reported again.
    if (!layoutSeen_.insert(screen + "|" + f.Key()).second) continue;
    // All new findings of one frame share a single picture, taken when the first of them turns up.
    if (shot.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "layout/%03d.png", ++layoutShots_);
      shot = name;
      host_.SavePng(dir_ + "/" + shot);
    }
    // Findings are only counted here; BeforeFrame turns the total into one check at the end of the
    // run. A mixed frame, in contrast, is a failure at once.
    ++layoutFindings_;
    const std::string line = screen + " (step " + std::to_string(step_ + 1) + "): " + f.Describe() +
                             " (screenshot " + dir_ + "/" + shot + ")";
    std::cout << "layout: " << line << std::endl;
    layoutReport_ << line << "\n";
  }
}

// A failure is counted and the run goes on. The console line is flushed at once, while the
// report's line may stay in its buffer for a while.
void ClickTest::Check(bool ok, const std::string& what) {
  const std::string line = std::string(ok ? "ok   " : "FAIL ") + what;
  std::cout << "clicks: " << line << std::endl;
  report_ << line << "\n";
  if (!ok) ++failures_;
}

// The act is called on each frame until it returns true, and done on each frame after that, so
// both must bear being called repeatedly. The timeout applies to each of the two phases
// separately. `each` starts empty; a step that needs one sets it through steps_.back() right after
// this call, before another step is added.
void ClickTest::Add(std::string what, std::function<bool()> act, std::function<bool()> done,
                    int timeout, std::string shot) {
  steps_.push_back(
      {std::move(what), std::move(act), std::move(done), timeout, std::move(shot), {}});
}

bool ClickTest::Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  return Spawn(std::move(args));
}

// Waits for the child to end, so the game draws no frame while input is being sent. Only a normal
// exit with code 0 counts as success.
bool ClickTest::Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change until the spawn is done.
  // The closing null marks the end of the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns an error number directly, not -1, so anything but 0 means that no child
  // was started.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Scene points have their origin at the bottom left, drawable points at the top left. In a window
// 720 high, a scene y of 100 becomes 620.
glm::vec2 ClickTest::FromScene(glm::vec2 p) const {
  return {p.x, static_cast<float>(host_.Height()) - p.y};
}

// A disabled button still counts as drawn here, whereas Click refuses it.
bool ClickTest::Drawn(const std::string& control) const {
  const Zone* z = host_.Controls().Find(control);
  return z && z->button;
}

bool ClickTest::MoveTo(glm::vec2 drawable) {
  const glm::vec2 at = host_.ToScreen(drawable);
  return Xdotool({"mousemove", std::to_string(static_cast<int>(at.x)),
                  std::to_string(static_cast<int>(at.y))});
}

// holding_ is true only if the press was sent. From then on the button stays down across frames
// until Release, which BeforeFrame calls itself when a step times out.
bool ClickTest::Press(glm::vec2 drawable) {
  const glm::vec2 at = host_.ToScreen(drawable);
  holding_ = Xdotool({"mousemove", std::to_string(static_cast<int>(at.x)),
                      std::to_string(static_cast<int>(at.y)), "mousedown", "1"});
  return holding_;
}

bool ClickTest::Release() {
  holding_ = false;
  return Xdotool({"mouseup", "1"});
}

bool ClickTest::Click(const std::string& control) {
  const Zone* z = host_.Controls().Find(control);
  // A refusal makes the step's act fail, and BeforeFrame tries again on the next frame. This is
  // how steps wait for a control to appear or become enabled.
  if (!z || !z->button || !z->enabled) return false;
  // Aim at the middle of the part inside the window, as a player can only tap what they see.
  const glm::vec2 lo = glm::max(z->rect.min, glm::vec2(0.0f));
  // A control from x -60 to 100 is cut to 0 to 100 and clicked at 50, where its own middle would
  // be 20.
  const glm::vec2 hi = glm::min(z->rect.max, glm::vec2(host_.Width(), host_.Height()));
  // Less than 4 pixels in view either way is too little to aim at; a control wholly outside the
  // window gives a negative size and is refused here too.
  if (hi.x - lo.x < 4 || hi.y - lo.y < 4) return false;
  const glm::vec2 at = host_.ToScreen((lo + hi) * 0.5f);
  return Xdotool({"mousemove", std::to_string(static_cast<int>(at.x)),
                  std::to_string(static_cast<int>(at.y)), "click", "1"});
}

// No window is named, so the key goes to whichever one has the keyboard focus.
bool ClickTest::Key(const std::string& keysym) {
  return Xdotool({"key", keysym});
}

// Queues one step that drags until the building's marker is on screen. The dragging is done inside
// the done check, one move per frame, and 200 frames leave room for about 33 drags of six frames.
void ClickTest::Reveal(Building b) {
  const std::string marker = views::VillageClickerZone(b);
  // The way the drags go, and where the camera was when the last one began: a drag that no
  // longer moves it has reached the village's edge, and the next ones go the other way.
  auto dir = std::make_shared<float>(1.0f);
  // Held by shared pointers because the lambdas run long after Reveal has returned.
  auto from = std::make_shared<float>(0.0f);
  Add(
      "a drag pans the village to " + marker,
      [this] {
        drags_ = 0;
        return true;
      },
      [this, marker, dir, from] {
        // A marker that appears in mid-drag does not end the step until the button is up;
        // otherwise the next click would start with the pointer still held.
        if (Drawn(marker) && !holding_) return true;
        // A finger drag across the middle over six frames.
        const float w = static_cast<float>(host_.Width()), h = static_cast<float>(host_.Height());
        const float camera = host_.Game().Navigation_.targetPosition.x;
        const int phase = drags_ % 6;
        // In a window 1200 wide with the direction 1, the drag starts at 300 and moves through
        // 450, 600, 750 and 900. With the direction -1 it starts at 900 and goes back to 300.
        const float x0 = w * (0.5f - 0.25f * *dir);
        if (phase == 0) {
          *from = camera;
          Press({x0, h * 0.5f});
        } else if (phase < 5) {
          MoveTo({x0 + w * 0.125f * *dir * static_cast<float>(phase), h * 0.5f});
        } else {
          // The direction may turn only here, after the last move, since x0 is worked out from it
          // anew on each frame of the drag.
          Release();
          if (std::abs(camera - *from) < 0.01f) *dir = -*dir;
        }
        ++drags_;
        return false;
      },
      200);
}

void ClickTest::CutATree(const std::string& what, const std::string& shot) {
  GameManager& gm = host_.Game();
  auto stock = std::make_shared<float>(0);
  // Measured while the script is being built and captured by value, so the window has to keep its
  // size through the run.
  const float w = static_cast<float>(host_.Width()), h = static_cast<float>(host_.Height());
  Add(
      what,
      [this, &gm, stock, w, h] {
        *stock = Total(gm.ResourcesS.LastResources);
        // With no element in view the act fails and is tried on the next frame, which also reads
        // the stock again. The comparison thus starts from the frame of the press.
        const auto t = ElementInView(gm, w, h);
        if (!t) return false;
        target_ = t->id;
        return Press(FromScene(t->screen));
      },
      [this, &gm, stock] {
        // The pointer stays down until the total has risen above its value at the press; only then
        // is it let go.
        if (Total(gm.ResourcesS.LastResources) <= *stock) return false;
        Release();
        return true;
      },
      300, shot);
  // Follow the element as the camera flies on; pick another when it is gone.
  steps_.back().each = [this, &gm, w, h] {
    const auto t = ElementInView(gm, w, h, target_);
    if (!t) return;
    target_ = t->id;
    MoveTo(FromScene(t->screen));
  };
}

// Queues the script without sending any input. Online is asked once here, so the online steps are
// either in the whole run or absent from it.
void ClickTest::Build() {
  BuildFirstHour();
  if (Online()) BuildOnline();
  BuildMapAndRaids();
  BuildVillageWindows();
  BuildSettings();
  BuildRecord();
}

bool ClickTest::ClickWindow(const Window& w, const std::string& button, int lot) {
  return Click(ControlName(w, button, lot));
}

// The lambdas below are stored and run on later frames. They may refer to the game's own objects,
// which must outlive the script, but locals such as the helper lambdas are captured by value and
// changing values sit in shared pointers.
void ClickTest::BuildFirstHour() {
  GameManager& gm = host_.Game();
  UI& ui = gm.UI_;
  auto& buttons = gm.LocationControll_.VillageControll.VillageButtons;
  const auto mode = [&gm] { return gm.GameControll.Mode; };
  using Mode = GameControll::GameModes;
  auto clicker = [&buttons](Building b) { return buttons.Find(b); };
  auto zone = [](Building b) { return views::VillageClickerZone(b); };
  // The first marker on screen that is locked (or usable), so the script fits any layout.
  auto drawnMarker = [this, &buttons](bool locked) -> VillageClicker* {
    for (auto& c : buttons.Clickers)
      if (c->CanvasInactive == locked && Drawn(views::VillageClickerZone(c->building)))
        return c.get();
    return nullptr;
  };
  auto fill = [&gm] {
    for (int k = 0; k < ResourcesTypesCount; ++k) gm.ResourcesS.SetResource(k, 1e6f);
  };

  Add(
      "the loading screen answers a tap", [this] { return Click("LoadingScreen.Button"); },
      [&ui] { return !ui.Preloader.Form && ui.VillageUI.shown; }, 80, "01_village.png");
  // A fresh record starts with the tutorial; the rest of the hour follows it.
  BuildTutorial();

  auto locked = std::make_shared<VillageClicker*>(nullptr);
  Add(
      "a locked building's marker says what opens it",
      [this, locked, drawnMarker] {
        *locked = drawnMarker(true);
        // The marker is chosen at the moment of the click and remembered, so that done checks the
        // hint of the same building. With no locked marker on screen the act is tried again.
        return *locked && Click(views::VillageClickerZone((*locked)->building));
      },
      [&gm, locked] {
        // An empty hint fails the step, as does a panel that opens in spite of the lock.
        return !(*locked)->LockedHint.text.empty() &&
               HasToast(gm, (*locked)->LockedHint.text, ToastIcon::Lock) && !(*locked)->opened;
      },
      30, "02_locked_toast.png");

  Reveal(Building::Alchemy);
  Add(
      "a usable marker opens its panel", [this, zone] { return Click(zone(Building::Alchemy)); },
      [clicker] { return clicker(Building::Alchemy)->opened; }, 30, "03_panel.png");
  Add(
      "the panel's close button closes it", [this] { return Click("VillageClicker.Close"); },
      [clicker] { return !clicker(Building::Alchemy)->opened; });
  Add(
      "the marker opens the panel again", [this, zone] { return Click(zone(Building::Alchemy)); },
      [clicker] { return clicker(Building::Alchemy)->opened; });
  Add(
      "the panel's open button opens the building's window",
      [this] { return Click("VillageClicker.Open"); },
      [&gm] { return OpenWindows(gm) == 1 && gm.UI_._alchemy; }, 30, "04_window.png");
  // Nothing visible marks a key that was ignored, so the step waits instead: the first eight polls
  // return false, and from the ninth on the mode must still be the village. The step's timeout has
  // to be longer than that.
  auto waited = std::make_shared<int>(0);
  Add(
      "Enter does not start a run while a window covers the village",
      [this, waited] {
        *waited = 0;
        return Key("Return");
      },
      [mode, waited] { return ++*waited > 8 && mode() == Mode::Village; });
  Add(
      "the window's close button closes it", [this] { return Click("AlchemyUI.Close"); },
      [&gm] { return OpenWindows(gm) == 0; });

  auto level = std::make_shared<int>(0);
  Add(
      "the upgrade button upgrades the building",
      [this, &gm, fill, level] {
        fill();
        *level = gm.VillageStatic.GetLevel(Building::Alchemy);
        // The level is read just before the click and must then be exactly one higher, so an
        // upgrade that counted twice would not pass.
        return Click("VillageClicker.ButtonUpgrade");
      },
      [&gm, level] { return gm.VillageStatic.GetLevel(Building::Alchemy) == *level + 1; });
  // When the upgrade has already closed the panel, the act succeeds without a click.
  Add(
      "the upgraded building's panel is closed by its own button, if still open",
      [this, &buttons] { return buttons.Opened() == nullptr || Click("VillageClicker.Close"); },
      [&buttons] { return buttons.Opened() == nullptr; });

  Reveal(Building::Sawmill);
  Add(
      "the sawmill's marker opens its panel",
      [this, zone] { return Click(zone(Building::Sawmill)); },
      [clicker] { return clicker(Building::Sawmill)->opened; });
  Add(
      "the sawmill's upgrade hires another worker",
      [this, &gm, fill, level] {
        fill();
        *level = gm.VillageStatic.GetLevel(Building::Sawmill);
        return Click("VillageClicker.ButtonUpgrade");
      },
      [&gm, level] { return gm.VillageStatic.GetLevel(Building::Sawmill) == *level + 1; });
  Add(
      "the marker opens the upgraded sawmill's panel",
      [this, zone] { return Click(zone(Building::Sawmill)); },
      [clicker] { return clicker(Building::Sawmill)->opened; });
  Add(
      "the workers tab button shows the workers",
      [this] { return Click("VillageClicker.ButtonWorkers"); },
      [clicker] {
        VillageClicker* c = clicker(Building::Sawmill);
        if (!c->FormWokers || !c->FormWokers->shown || !c->FormWokers->HasWorkers) return false;
        // Every kind the hour of food costs is shown, however small.
        const auto& cost = c->FormWokers->ResourcesFeed.Resources;
        bool any = false;
        for (const auto& row : cost) {
          if (row.shown && row.Count.text.empty()) return false;
          any = any || row.shown;
        }
        return any;
      },
      30, "05_workers.png");
  auto food = std::make_shared<float>(0);
  Add(
      "the feed button buys food",
      [this, &gm, food, fill] {
        fill();
        *food = gm.Data.Record().WorkersFood[1];
        return Click("VillageClicker.Feed");
      },
      [&gm, food] { return gm.Data.Record().WorkersFood[1] > *food; });
  Add(
      "the building tab button shows the building again",
      [this] { return Click("VillageClicker.ButtonGeneral"); },
      [clicker] { return clicker(Building::Sawmill)->FormGeneral.shown; });
  Add(
      "the close button closes the sawmill's panel",
      [this] { return Click("VillageClicker.Close"); },
      [&buttons] { return buttons.Opened() == nullptr; });

  Add(
      "the free boost, once ready, starts on a click",
      [this, &gm, &ui] {
        // The first try only moves the last boost seven hours, or 25200 seconds, into the past and
        // returns false. The click comes on a later try, once the button is ready and has been
        // drawn enabled.
        if (!ui.BoostButton.Ready) {
          // The wait of the last boost is long over, as when it ends on its own.
          gm.BoostStatic.SetTime(gm.Clock().UtcNow().AddSeconds(-7 * 3600.0));
          gm.BoostStatic.UpdateWaitTime(-1);
          gm.Boosts_.CheckBoost(false);
          return false;
        }
        return Click("BoostButton");
      },
      [&ui, &gm] { return ui.BoostButton.Active && gm.BoostStatic.curBoostTime > 0; }, 30,
      "06_boost.png");

  Add(
      "the village advert button shows the advert", [this] { return Click("VillageUI.ADS"); },
      [this] { return Drawn("Advert.Skip"); }, 30, "07_advert.png");
  // Has to come before the watched advert, whose reward would leave VillageBoost above 0.
  Add(
      "the advert's skip button closes it without a reward",
      [this] { return Click("Advert.Skip"); },
      [this, &gm] { return !Drawn("Advert.Skip") && gm.Data.Record().VillageBoost <= 0; });
  // Nothing is clicked after the advert opens; it has to run to its end by itself, hence the
  // longer timeout.
  Add(
      "a watched advert gives the village boost", [this] { return Click("VillageUI.ADS"); },
      [&gm] { return gm.Data.Record().VillageBoost > 0; }, 120);

  Add(
      "the map button opens the map", [this] { return Click("SwitchGameMode.ToMap"); },
      [&ui, mode] { return ui.MapUI.shown && mode() == Mode::Map; }, 30, "08_map.png");
  Add(
      "the village button brings the village back",
      [this] { return Click("SwitchGameMode.ToVillage"); },
      [&ui, mode] { return ui.VillageUI.shown && mode() == Mode::Village; });

  Add(
      "M mutes the sound and says so", [this] { return Key("m"); },
      [&ui, &gm] {
        return ui.Settings.Muted() && HasToast(gm, ui.Texts.SoundOff, ToastIcon::SoundOff);
      },
      30, "09_muted.png");
  // M is a toggle, so the mute steps come in pairs. Dropping one would turn the meaning of the
  // later ones around.
  Add(
      "M again turns the sound back on", [this] { return Key("m"); },
      [&ui, &gm] {
        return !ui.Settings.Muted() && HasToast(gm, ui.Texts.SoundOn, ToastIcon::SoundOn);
      });
  Add(
      "F3 shows the measured frame time", [this] { return Key("F3"); },
      [this] { return host_.Overlay().showFrameTime && host_.Overlay().frameMs > 0.0f; }, 30,
      "10_frame_time.png");
  Add(
      "F3 again hides it", [this] { return Key("F3"); },
      [this] { return !host_.Overlay().showFrameTime; });
  const std::string pictures = UserDir("PICTURES", "Pictures") + "/Korvanne";
  auto before = std::make_shared<size_t>(0);
  Add(
      "F12 saves a numbered screenshot and says where",
      [this, pictures, before] {
        *before = FilesIn(pictures);
        return Key("F12");
      },
      [&gm, pictures, before] {
        // Exactly one new entry is expected, so another program writing to this folder during the
        // step would upset the count.
        if (FilesIn(pictures) != *before + 1) return false;
        for (const Toast& t : gm.UI_.Toasts.Shown())
          if (t.icon == ToastIcon::Camera && t.text.find(pictures) != std::string::npos)
            return true;
        return false;
      });

  // The first run.
  Add(
      "the play button starts a run", [this] { return Click("PlayButton"); },
      [&gm, mode] { return mode() == Mode::Farming && gm.Navigation_.position >= 1; }, 120,
      "11_farming.png");
  // The tutorial's run told the newcomer to hold on a tree; the stopgap hint stays away since.
  Add(
      "a player who has cut trees is not told again to hold on one", [] { return true; },
      [&ui] { return !ui.GameUI.HoldHint.shown && !ui.GameUI.HoldHint.text.empty(); });
  CutATree("a finger held on a tree and following it cuts it", "12_cut.png");
  // An act that just returns true sends no input; the step only polls the state left by the one
  // before it.
  Add(
      "the hint goes once the first tree is cut", [] { return true; },
      [&ui] { return !ui.GameUI.HoldHint.shown; });
  Add(
      "a chest in view answers a tap with its lock panel",
      [this, &gm] {
        const auto t =
            ChestInView(gm, static_cast<float>(host_.Width()), static_cast<float>(host_.Height()));
        // Chests come into view as the camera flies on, so a failed act here is simply waiting,
        // for up to 150 frames.
        if (!t) return false;
        const glm::vec2 at = FromScene(t->screen);
        const glm::vec2 screen = host_.ToScreen(at);
        return Xdotool({"mousemove", std::to_string(static_cast<int>(screen.x)),
                        std::to_string(static_cast<int>(screen.y)), "click", "1"});
      },
      [&ui] { return !ui.GameUI.ChestPanels.empty(); }, 150, "13_chest.png");
  // The name gives the panel and then the lock, both counted from 0. The click has worked if the
  // lock's form is no longer 0 or if the panel has already closed.
  Add(
      "a lock answers a click", [this] { return Click("ChestLock.0.0"); },
      [&ui] {
        return ui.GameUI.ChestPanels.empty() || ui.GameUI.ChestPanels.front().form[0] != 0;
      });
  // The panel waits at its place while the chest drifts on: whole, inside the window, and
  // nothing of the HUD over its locks.
  Add(
      "the lock panel stays on screen above the HUD", [] { return true; },
      [this, &ui] {
        if (ui.GameUI.ChestPanels.empty()) return true;  // the first lock ended the game
        const Zone* panel = host_.Controls().Find("ChestLock.0");
        if (!panel || panel->rect.min.x < 0 || panel->rect.min.y < 0 ||
            panel->rect.max.x > static_cast<float>(host_.Width()) ||
            panel->rect.max.y > static_cast<float>(host_.Height()))
          return false;
        const auto& form = ui.GameUI.ChestPanels.front().form;
        // Only locks whose form is still 0 must be reachable, as these are the ones left to click.
        for (size_t i = 0; i < form.size(); ++i)
          if (form[i] == 0 && !host_.Controls().Reachable("ChestLock.0." + std::to_string(i)))
            return false;
        return true;
      },
      60, "13_chest_panel.png");
  auto lodge = [&gm] {
    int n = 0;
    for (const auto& h : gm.Data.Record().Huntsmans) n += h.Chests;
    return n;
  };
  auto lodgeBefore = std::make_shared<int>(0);
  auto picked = std::make_shared<int>(0);
  Add(
      "every lock picked, the chest ends in the lodge or with a message",
      [lodge, lodgeBefore, picked] {
        *lodgeBefore = lodge();
        *picked = 0;
        return true;
      },
      [&ui, lodge, lodgeBefore] {
        // The outcome is judged only after the panel has gone, and then by the toast with the lock
        // icon.
        if (!ui.GameUI.ChestPanels.empty()) return false;
        const UiTexts& t = ui.Texts;
        for (const Toast& toast : ui.Toasts.Shown()) {
          if (toast.icon != ToastIcon::Lock) continue;
          // The toast must name the number of chests now on record: with 3 in the lodge, only the
          // text filled with 3 matches. The next line accepts an equal count because the chest may
          // have been stored before this step began.
          if (toast.text == Fill(t.ChestStoredN, "{n}", std::to_string(lodge())))
            return lodge() >= *lodgeBefore;
          if (toast.text == t.ChestJammedNoPick || toast.text == t.ChestJammedNoRoom) return true;
        }
        return false;
      },
      150);
  // The counter moves only while a panel is open, so clicks fall on calls 0, 8, 16 and so on, at
  // most 19 within the 150 frames.
  steps_.back().each = [this, &ui, picked] {
    // One click on the next shut lock every few frames, as a player taps them in turn.
    if (ui.GameUI.ChestPanels.empty() || (*picked)++ % 8 != 0) return;
    const auto& form = ui.GameUI.ChestPanels.front().form;
    for (size_t i = 0; i < form.size(); ++i)
      if (form[i] == 0) {
        // One click per turn. Its result is ignored, because a lock that stays shut is found again
        // eight calls later.
        Click("ChestLock.0." + std::to_string(i));
        return;
      }
  };
  Add(
      "the village button ends the run with its summary",
      [this] { return Click("SwitchGameMode.ToVillage"); },
      [&ui] {
        auto* end = ui.Notifications.farmingEnd();
        return end && !end->destroyed && ui.VillageUI.shown;
      },
      30, "14_summary.png");
  Add(
      "nothing under the summary takes a tap", [] { return true; },
      [this] {
        // The last condition keeps a frame in which nothing at all can be tapped from passing.
        return !host_.Controls().Reachable("SwitchGameMode.ToMap") &&
               !host_.Controls().Reachable("PlayButton") &&
               host_.Controls().Reachable("FarmingEnd.Close");
      });
  auto tally = std::make_shared<float>(0);
  Add(
      "the summary's double button shows the advert",
      [this, &gm, tally] {
        *tally = Total(gm.ResourcesS.LastResources);
        return Click("FarmingEnd.X2Button");
      },
      [this] { return Drawn("Advert.Skip"); });
  Add(
      "the watched advert doubles the run", [] { return true; },
      [&ui] {
        auto* x2 = ui.Notifications.x2Complete();
        return x2 && !x2->destroyed && ui.Notifications.farmingEnd() == nullptr;
      },
      120, "15_doubled.png");
  Add(
      "the doubled panel's button closes it", [this] { return Click("X2Complete.Close"); },
      [&ui] { return ui.Notifications.x2Complete() == nullptr; });

  // The second run, collected without doubling.
  Add(
      "the play button starts a second run", [this] { return Click("PlayButton"); },
      [&gm, mode] { return mode() == Mode::Farming && gm.Navigation_.position >= 1; }, 120);
  // The empty name means that no picture is saved for this step.
  CutATree("a second tree is cut", "");
  // Muted during a run, the crossed speaker stays in a corner of the farming HUD.
  Add(
      "M mutes the sound during a run", [this] { return Key("m"); },
      [&ui] { return ui.Settings.Muted() && ui.GameUI.shown; }, 30, "16_run_muted.png");
  Add(
      "M in the run turns the sound back on", [this] { return Key("m"); },
      [&ui] { return !ui.Settings.Muted(); });
  Add(
      "back in the village the summary shows again",
      [this] { return Click("SwitchGameMode.ToVillage"); },
      [&ui] {
        auto* end = ui.Notifications.farmingEnd();
        return end && !end->destroyed;
      });
  auto kept = std::make_shared<float>(0);
  Add(
      "the summary's collect button closes it and keeps the gains",
      [this, &gm, kept] {
        *kept = Total(gm.ResourcesS.GetAllResources());
        return Click("FarmingEnd.Close");
      },
      [&ui, &gm, kept] {
        // The total may rise but must not fall below what it was just before the click.
        return ui.Notifications.farmingEnd() == nullptr &&
               Total(gm.ResourcesS.GetAllResources()) >= *kept;
      },
      30, "17_collected.png");
}

// Moves the current step on by at most one stage per frame; false is returned only when no steps
// are left. A step that fails is reported and skipped, so the rest of the script still runs.
bool ClickTest::BeforeFrame() {
  if (step_ >= steps_.size()) {
    finished_ = true;
    Check(layoutFindings_ == 0,
          "the layout: " + std::to_string(layoutFindings_) + " findings (layout.txt)");
    return false;
  }
  Step& s = steps_[step_];
  ++frame_;
  if (!acted_) {
    // done is first asked on the next frame, which gives the game a frame to take the input in.
    if (s.act()) {
      acted_ = true;
      frame_ = 0;
    } else if (frame_ > s.timeout) {
      // Lists the buttons of the last frame to show what was there instead, with (off) after the
      // disabled ones.
      std::string drawn;
      for (const Zone& z : host_.Controls().LastFrame())
        if (z.button) drawn += " " + z.name + (z.enabled ? "" : "(off)");
      Check(false, s.what + " (could not act: the control was not drawn or not enabled; drawn:" +
                       drawn + ")");
      if (holding_) Release();
      ++step_;
      frame_ = 0;
    }
    return true;
  }
  if (s.done()) {
    Check(true, s.what);
    // This frame has not been drawn yet, so the picture is left to AfterDraw, which then shows the
    // state that done has just accepted.
    if (!s.shot.empty()) pendingShot_ = s.shot;
    ++step_;
    acted_ = false;
    frame_ = 0;
  } else if (frame_ > s.timeout) {
    Check(false, s.what + " (no effect after " + std::to_string(s.timeout) + " frames)");
    // Without this the next step would begin with the mouse button still down.
    if (holding_) Release();
    ++step_;
    acted_ = false;
    frame_ = 0;
  } else if (s.each) {
    // Runs only after the act has succeeded and while done is still false, so it can keep a held
    // pointer on a moving target.
    s.each();
  }
  return true;
}

// The layout is checked on every frame passed here, with or without a picture to save. Clearing
// the name afterwards limits each step to one picture.
void ClickTest::AfterDraw() {
  CheckLayout();
  if (pendingShot_.empty()) return;
  host_.SavePng(dir_ + "/" + pendingShot_);
  pendingShot_.clear();
}

}  // namespace korvanne::render
