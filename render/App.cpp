#include "App.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "Audio.h"
#include "ClickTest.h"
#include "Gl.h"
#include "Renderer.h"
#include "SceneView.h"
#include "Smoke.h"
#include "Views.h"
#include "core/GameManager.h"
#include "platform/AnalyticsService.h"
#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/DesktopPaths.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace korvanne::render {

namespace {

std::string HomeDir(const char* xdgVar, const char* fallback) {
  if (const char* x = std::getenv(xdgVar); x && *x) return std::string(x) + "/korvanne";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/" + fallback + "/korvanne";
  return ".korvanne";
}

// The launcher's icon on the window too; without it the game still runs.
void SetWindowIcon(SDL_Window* window, const std::string& path, Log& log) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    log.Warning("Cannot read the window icon " + path + ": " + stbi_failure_reason());
    return;
  }
  if (SDL_Surface* icon =
          SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
    error = "cannot write the screenshot " + path;
    return false;
  }
  return true;
}

class App final : public SmokeHost {
 public:
  explicit App(const Options& o) : options_(o) {}
  ~App() override { Shutdown(); }

  int Run();

  // SmokeHost
  GameManager& Game() override { return *game_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::vector<uint8_t> Pixels() override { return Renderer::ReadPixels(width_, height_); }
  bool SavePng(const std::string& path) override {
    std::string error;
    if (!WritePng(path, width_, height_, Pixels(), error)) {
      std::cerr << "korvanne: " << error << "\n";
      return false;
    }
    return true;
  }
  void Pointer(glm::vec2 screen, bool held) override {
    scripted_ = true;
    scriptedHeld_ = held;
    scriptedAt_ = screen;
  }
  const Hits& Controls() const override { return views_.hits; }
  const Views& Overlay() const override { return views_; }
  glm::vec2 ToScreen(glm::vec2 drawable) const override {
    int x = 0, y = 0, wx = 0, wy = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &wx, &wy);
    const float sx = width_ ? static_cast<float>(wx) / width_ : 1.0f;
    const float sy = height_ ? static_cast<float>(wy) / height_ : 1.0f;
    return {x + drawable.x * sx, y + drawable.y * sy};
  }

 private:
  bool InitPlatform(std::string& error);
  bool InitWindow(std::string& error);
  void Shutdown();
  void HandleEvent(const SDL_Event& e);
  void Pause(bool paused);
  void Frame(float dt);
  void LoadFonts();
  void Screenshot(const std::string& path);
  std::string NextScreenshotPath() const;
  // A window point (origin top-left) in drawable pixels, as the views lay out.
  glm::vec2 ToDrawable(int x, int y) const;

  Options options_;
  // Platform
  SystemClock clock_;
  Log log_;
  std::unique_ptr<IPreferences> prefs_;
  BuildSettings settings_;
  std::unique_ptr<IGameServices> gameServices_;  // outlive the game
  std::unique_ptr<IAnalyticsService> analytics_;
  std::unique_ptr<SeededRandom> random_, cosmetic_;
  std::unique_ptr<GameManager> game_;
  std::unique_ptr<SdlAudioDevice> audio_;
  // Window
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool imgui_ = false;
  int width_ = 0, height_ = 0;
  Renderer renderer_;
  std::unique_ptr<SceneView> scene_;
  Views views_;
  ViewFonts fonts_;
  float fontBaseHeight_ = 960;
  // Loop
  bool running_ = true;
  bool paused_ = false;
  bool mouseHeld_ = false;
  bool pressedThisFrame_ = false;
  bool scripted_ = false, scriptedHeld_ = false;
  glm::vec2 scriptedAt_{0.0f};
  std::string pendingShot_;
};

bool App::InitPlatform(std::string& error) {
  const std::string dataDir = options_.dataDir.value_or(HomeDir("XDG_DATA_HOME", ".local/share"));
  const std::string stateDir =
      options_.dataDir ? dataDir : HomeDir("XDG_STATE_HOME", ".local/state");
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    error = "cannot create the data directory " + dataDir + ": " + ec.message();
    return false;
  }
  if (options_.verbose) log_.AddSink(StderrSink());
  if (auto sink = FileSink(stateDir + "/korvanne.log"))
    log_.AddSink(sink);
  else
    std::cerr << "korvanne: cannot write the log in " << stateDir << "; continuing without\n";
  prefs_ = std::make_unique<SqlitePreferences>(dataDir + "/preferences.db", log_);
  if (std::filesystem::exists(dataDir + "/settings.json"))
    settings_ = BuildSettings::FromFile(dataDir + "/settings.json", log_);
  const uint64_t seed = options_.seed.value_or(std::random_device{}());
  random_ = std::make_unique<SeededRandom>(seed);
  cosmetic_ = std::make_unique<SeededRandom>(seed + 1);
  Platform p;
  p.clock = &clock_;
  p.prefs = prefs_.get();
  p.log = &log_;
  p.random = random_.get();
  p.cosmetic = cosmetic_.get();
  p.assetsDir = options_.assetsDir;
  p.settings = &settings_;
  // Offline unless a cloud directory is set up; analytics into the data directory.
  gameServices_ =
      CreateGameServices(GameServicesConfigFrom(&settings_, options_.extra), clock_, log_);
  analytics_ = std::make_unique<JsonlAnalyticsService>(dataDir + "/analytics.jsonl", clock_);
  p.gameServices = gameServices_.get();
  p.analytics = analytics_.get();
  game_ = std::make_unique<GameManager>(p);
  return true;
}

bool App::InitWindow(std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Korvanne", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SetWindowIcon(window_, options_.assetsDir + "/icons/korvanne.png", log_);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("this display offers no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  const bool timed =
      options_.benchFrames > 0 || options_.smokeDir || options_.clickTestDir || options_.screenshot;
  SDL_GL_SetSwapInterval(timed ? 0 : 1);
  if (!renderer_.Init(error)) return false;
  scene_ = std::make_unique<SceneView>(renderer_);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing to remember between runs
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  imgui_ = true;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  LoadFonts();
  return true;
}

void App::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  // Glyphs for English and Russian texts and the number suffixes.
  static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0400, 0x045F, 0x2010, 0x2026, 0};
  const std::string regular = options_.assetsDir + "/fonts/DejaVuSans.ttf";
  const std::string bold = options_.assetsDir + "/fonts/DejaVuSans-Bold.ttf";
  // Sized for the window the game opened with; other sizes scale the atlas.
  const float k = std::max(0.5f, static_cast<float>(std::min(width_, height_ * 9 / 16)) / 1080.0f);
  fontBaseHeight_ = static_cast<float>(height_);
  auto load = [&](const std::string& path, float px) -> ImFont* {
    if (!std::filesystem::exists(path)) return nullptr;
    return io.Fonts->AddFontFromFileTTF(path.c_str(), px, nullptr, ranges);
  };
  fonts_.regular = load(regular, 30 * k);
  fonts_.large = load(bold, 44 * k);
  fonts_.title = load(bold, 72 * k);
  if (!fonts_.regular || !fonts_.large || !fonts_.title) {
    log_.Warning("The game's fonts are missing under " + options_.assetsDir +
                 "/fonts; using the built-in font");
    ImFont* f = io.Fonts->AddFontDefault();
    if (!fonts_.regular) fonts_.regular = f;
    if (!fonts_.large) fonts_.large = f;
    if (!fonts_.title) fonts_.title = f;
  }
}

void App::Shutdown() {
  if (game_ && game_->Started() && !paused_) {
    // A clean quit saves like a trip to the background.
    game_->OnApplicationPause(true);
    paused_ = true;
  }
  if (game_) game_->SoundController_.SetDevice(nullptr);
  audio_.reset();
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imgui_ = false;
  }
  scene_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_Quit();
}

void App::Pause(bool paused) {
  if (paused == paused_ || !game_->Started()) return;
  paused_ = paused;
  game_->OnApplicationPause(paused);
}

void App::HandleEvent(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          Pause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) Pause(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          running_ = false;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        mouseHeld_ = true;
        pressedThisFrame_ = true;
        views_.hits.Down(ToDrawable(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) {
        mouseHeld_ = false;
        views_.hits.Up(ToDrawable(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      views_.hits.Move(ToDrawable(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      views_.hits.Wheel(static_cast<float>(e.wheel.y));
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      UI& ui = game_->UI_;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
          ui.CloseTop();
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
          // The key presses the mode button on screen, and only when a tap could reach it.
          if (ui.Preloader.Button)
            ui.Preloader.Click();
          else if (ui.VillageUI.shown && views_.hits.Reachable("PlayButton"))
            ui.SwitchGameMode.StartGame();
          else if (ui.GameUI.shown && views_.hits.Reachable("SwitchGameMode.ToVillage"))
            ui.SwitchGameMode.ToVillage();
          break;
        case SDLK_m:
          ui.Settings.ToggleSound();
          break;
        case SDLK_F3:
          views_.showFrameTime = !views_.showFrameTime;
          break;
        case SDLK_F12:
          pendingShot_ = NextScreenshotPath();
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void App::Frame(float dt) {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.FontGlobalScale = static_cast<float>(height_) / fontBaseHeight_;
  ImGui::NewFrame();

  // The mouse is the primary touch; over a widget it neither mines nor pans. A press released
  // before this frame still counts as held for it, so a quick tap reaches the scene.
  GameManager& gm = *game_;
  const bool held = mouseHeld_ || pressedThisFrame_;
  pressedThisFrame_ = false;
  if (scripted_) {
    if (scriptedHeld_)
      gm.Input.Hold(scriptedAt_, false);
    else
      gm.Input.Release();
  } else {
    int wx = 0, wy = 0, mx = 0, my = 0;
    SDL_GetWindowSize(window_, &wx, &wy);
    SDL_GetMouseState(&mx, &my);
    const float sx = wx ? static_cast<float>(width_) / wx : 1.0f;
    const float sy = wy ? static_cast<float>(height_) / wy : 1.0f;
    const glm::vec2 p(mx * sx, static_cast<float>(height_) - my * sy);
    if (held)
      gm.Input.Hold(p, views_.hits.OverWidget());
    else
      gm.Input.Release();
    gm.Input.mousePosition = p;
  }

  gm.Update(dt);
  if (gm.Navigation_.Camera) gm.UI_.GameUI.UpdateWorldViews(*gm.Navigation_.Camera);

  scene_->Draw(gm, width_, height_, dt);
  // The interface is laid out on a 1080-wide portrait canvas.
  const float scale =
      std::min(static_cast<float>(width_) / 1080.0f, static_cast<float>(height_) / 1920.0f);
  views_.Draw(gm, width_, height_, scale, fonts_);
  ImGui::Render();
  glViewport(0, 0, width_, height_);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

glm::vec2 App::ToDrawable(int x, int y) const {
  int wx = 0, wy = 0;
  SDL_GetWindowSize(window_, &wx, &wy);
  const float sx = wx ? static_cast<float>(width_) / wx : 1.0f;
  const float sy = wy ? static_cast<float>(height_) / wy : 1.0f;
  return {x * sx, y * sy};
}

std::string App::NextScreenshotPath() const {
  const std::string dir = UserDir("PICTURES", "Pictures") + "/Korvanne";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return NextNumberedFile(dir, "korvanne-", ".png");
}

void App::Screenshot(const std::string& path) {
  std::string error;
  if (WritePng(path, width_, height_, Pixels(), error)) {
    log_.Info("Screenshot " + path);
    if (game_ && game_->Started())
      game_->UI_.Toasts.Show(Fill(game_->UI_.Texts.ScreenshotSaved, "{path}", path),
                             ToastIcon::Camera);
  } else {
    log_.Error(error);
    if (game_ && game_->Started()) game_->UI_.Toasts.Show(error, ToastIcon::Camera);
  }
}

int App::Run() {
  std::string error;
  if (!InitPlatform(error) || !InitWindow(error)) {
    std::cerr << "korvanne: " << error << "\n";
    return 1;
  }
  audio_ = std::make_unique<SdlAudioDevice>();
  if (audio_->Ok())
    game_->SoundController_.SetDevice(audio_.get());
  else
    log_.Warning("No audio output; the game plays silently");
  try {
    game_->Start();
  } catch (const std::exception& e) {
    std::cerr << "korvanne: the game cannot start: " << e.what() << "\n";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvanne", e.what(), window_);
    return 1;
  }
  game_->SoundController_.Initialize();  // synthesise the clips before the first strike
  game_->OnApplicationPause(false);

  std::unique_ptr<Smoke> smoke;
  if (options_.smokeDir) smoke = std::make_unique<Smoke>(*this, *options_.smokeDir);
  std::unique_ptr<ClickTest> clicks;
  if (options_.clickTestDir) {
    clicks = std::make_unique<ClickTest>(*this, *options_.clickTestDir);
    SDL_RaiseWindow(window_);  // keys go to the window under test
  }
  const int benchFrames = options_.benchFrames;
  std::vector<double> frameMs;
  int frame = 0;
  auto last = std::chrono::steady_clock::now();
  while (running_) {
    SDL_Event e;
    if (paused_) {
      // Minimised: sleep until the window comes back.
      if (SDL_WaitEventTimeout(&e, 200)) HandleEvent(e);
      while (SDL_PollEvent(&e)) HandleEvent(e);
      last = std::chrono::steady_clock::now();
      continue;
    }
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (!running_) break;
    const auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    const float realDt = dt;
    last = now;
    dt = std::clamp(dt, 0.0f, 0.25f);
    if (smoke) {
      if (!smoke->BeforeFrame()) break;
      dt = Smoke::FrameTime;
    }
    if (clicks) {
      if (!clicks->BeforeFrame()) break;
      dt = ClickTest::FrameTime;
    }
    if (benchFrames > 0 && frame == 1) game_->UI_.Preloader.Click();
    if (benchFrames > 0 && frame == 12) game_->UI_.SwitchGameMode.StartGame();
    const auto start = std::chrono::steady_clock::now();
    Frame(dt);
    if (smoke) smoke->AfterDraw();
    if (clicks) clicks->AfterDraw();
    if (options_.screenshot && frame + 1 == options_.afterFrames) {
      Screenshot(*options_.screenshot);
      running_ = false;
    }
    if (!pendingShot_.empty()) {
      Screenshot(pendingShot_);
      pendingShot_.clear();
    }
    SDL_GL_SwapWindow(window_);
    {  // what the F3 overlay shows: the frame's own work, and the rate frames come at
      const double work =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      const float k = 0.1f;
      views_.frameMs += (static_cast<float>(work) - views_.frameMs) * k;
      if (realDt > 0) views_.fps += (1.0f / realDt - views_.fps) * k;
    }
    if (benchFrames > 0) {
      glFinish();  // the figure is the whole frame, drawing included
      frameMs.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      if (static_cast<int>(frameMs.size()) >= benchFrames) running_ = false;
    }
    ++frame;
  }
  if (benchFrames > 0 && !frameMs.empty()) {
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) {
      return sorted[std::min(sorted.size() - 1,
                             static_cast<size_t>(p * (sorted.size() - 1) + 0.5))];
    };
    std::printf("frames %zu at %dx%d: median %.2f ms, p95 %.2f ms, p99 %.2f ms\n", sorted.size(),
                width_, height_, pct(0.5), pct(0.95), pct(0.99));
  }
  const int code = smoke ? smoke->ExitCode() : clicks ? clicks->ExitCode() : 0;
  Shutdown();
  return code;
}

int RunGame(const Options& options) {
  App app(options);
  return app.Run();
}

}  // namespace korvanne::render
