#pragma once
// The click test: a scripted first hour played with real mouse and key events through the X
// server (xdotool), aimed at the rectangles the views drew in the previous frame. Each step acts
// like a player (a click, a key, a held finger that follows a tree), then waits for its effect in
// the game state; a control that is drawn but does not answer fails its step.
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "App.h"
#include "LayoutCheck.h"
#include "data/Enums.h"
#include "ui/Window.h"

namespace korvanne::render {

class ClickTest {
 public:
  // `language`: the one the newcomer picks on the start page (0 English, 1 Russian).
  ClickTest(SmokeHost& host, std::string dir, int language = 0);
  ~ClickTest();
  ClickTest(const ClickTest&) = delete;
  ClickTest& operator=(const ClickTest&) = delete;
  // The fixed frame time the script runs at, so a slow software renderer plays the same game.
  static constexpr float FrameTime = 0.1f;
  bool BeforeFrame();  // false once the script is over
  void AfterDraw();
  int ExitCode() const { return failures_ == 0 && layoutFindings_ == 0 && finished_ ? 0 : 1; }

 private:
  struct Step {
    std::string what;
    std::function<bool()> act;   // false: not possible yet, tried again next frame
    std::function<bool()> done;  // the effect; checked every frame after the act
    int timeout = 60;            // frames for each of the two phases
    std::string shot;            // a screenshot when the step passes
    std::function<void()> each;  // runs every waiting frame (a finger that follows)
  };

  void Add(std::string what, std::function<bool()> act, std::function<bool()> done,
           int timeout = 60, std::string shot = {});
  // The script, in the order it is played; each part in its own file so the parts can grow
  // apart. FirstHour (ClickTest.cpp) starts from a fresh record.
  void Build();
  void BuildFirstHour();
  void BuildTutorial();        // ClickTestTutorial.cpp, played inside the first hour
  void BuildMapAndRaids();     // ClickTestMap.cpp
  void BuildVillageWindows();  // ClickTestWindows.cpp
  void BuildSettings();        // ClickTestSettings.cpp
  void BuildRecord();          // ClickTestRecord.cpp
  void BuildOnline();          // ClickTestOnline.cpp, when the game plays on online services
  bool Online() const;
  static const char* const TypedName;
  static const char* const KeptName;
  // Drags the village sideways until the building's marker is on screen.
  void Reveal(Building b);
  // Holds a finger on a tree and follows it until something is cut.
  void CutATree(const std::string& what, const std::string& shot);
  // Holds a finger on the trees in view, following them, until `done`.
  void HoldOnTrees(const std::string& what, std::function<bool()> done, int timeout,
                   const std::string& shot);
  // Drags the village sideways (the finger moving left or right) until `done`.
  void DragVillage(const std::string& what, bool left, std::function<bool()> done,
                   const std::string& shot);
  void Check(bool ok, const std::string& what);
  // The layout of the frame just drawn: each fault found once per screen, with a screenshot.
  void CheckLayout();
  std::string ScreenName() const;
  // A text in the language the test plays in, or in the other one.
  std::string Text(int id, bool other = false) const;

  // Real input at a point in drawable pixels (origin top-left).
  bool Click(const std::string& control);
  bool Key(const std::string& keysym);
  bool Press(glm::vec2 drawable);
  bool MoveTo(glm::vec2 drawable);
  bool Release();
  bool Xdotool(std::vector<std::string> args);
  bool Spawn(std::vector<std::string> args);    // a program run to its end; true on exit code 0
  glm::vec2 FromScene(glm::vec2 screen) const;  // a scene point (origin bottom-left)
  bool Drawn(const std::string& control) const;
  // Presses a button of a window by its name, as `press` does in the console, with a real click.
  bool ClickWindow(const Window& w, const std::string& button, int lot = -1);
  // False when the window is not up (a step before failed), rather than a crash.
  bool ClickWindow(const Window* w, const std::string& button, int lot = -1) {
    return w && ClickWindow(*w, button, lot);
  }

  SmokeHost& host_;
  std::string dir_;
  int language_ = 0;
  LayoutLog layout_;
  std::ofstream layoutReport_;
  std::set<std::string> layoutSeen_;
  int layoutFindings_ = 0;
  int layoutShots_ = 0;
  std::string frameScreen_;  // the screen as the frame's drawing began
  std::set<std::string> mixedSeen_;
  std::ofstream report_;
  std::vector<Step> steps_;
  size_t step_ = 0;
  bool acted_ = false;
  int frame_ = 0;
  int failures_ = 0;
  bool finished_ = false;
  std::string pendingShot_;
  uint64_t target_ = 0;  // the element the held finger follows
  bool holding_ = false;
  int drags_ = 0;
};

}  // namespace korvanne::render
