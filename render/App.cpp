#include "App.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#endif

#include "Aim.h"
#include "Audio.h"
#include "FramePacer.h"
#include "Gl.h"
#include "PassCounts.h"
#include "RenderScale.h"
#include "Renderer.h"
#include "SceneView.h"
#include "UiRenderer.h"
#include "Views.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "online/Online.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/DesktopPaths.h"
#include "platform/DesktopPlatform.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/SystemLocale.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/Glyphs.h"
#include "ui/Navigation.h"
#include "ui/Tutorial.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne::render {

namespace {

std::string HomeDir(const char* xdgVar, const char* fallback) {
  if (const char* x = std::getenv(xdgVar); x && *x) return std::string(x) + "/korvanne";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/" + fallback + "/korvanne";
  return ".korvanne";
}

double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the interface draws, as a hash: vertices, indices and each command's clip and texture.
uint64_t HashDrawData(const ImDrawData& d, uint64_t seed) {
  FrameHash h;
  h.Add(seed);
  for (int n = 0; n < d.CmdListsCount; ++n) {
    const ImDrawList& list = *d.CmdLists[n];
    h.Add(list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    h.Add(list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : list.CmdBuffer) {
      h.Add(c.ClipRect);
      h.Add(c.TextureId);
      h.Add(c.ElemCount);
      h.Add(c.IdxOffset);
      h.Add(c.VtxOffset);
    }
  }
  return h.Value();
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

// Software GL (llvmpipe) runs one raster thread per core it may use. The display server copies
// every frame on those same cores, and a raster thread it holds up stalls the frame's last tiles;
// one thread more than cores keeps the others busy meanwhile. Other drivers ignore the variable,
// and a value the player set stays.
void RasterThreadsForSoftwareGl() {
#ifdef __linux__
  if (std::getenv("LP_NUM_THREADS")) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  setenv("LP_NUM_THREADS", std::to_string(CPU_COUNT(&set) + 1).c_str(), 0);
#endif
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

// The desktop's clipboard, through SDL.
class SdlClipboard final : public IClipboard {
 public:
  bool SetText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
  std::optional<std::string> GetText() override {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out = text;
    SDL_free(text);
    return out;
  }
};

class App final : public SmokeHost, public GameWindow {
 public:
  App(const Options& o, FrameDriver* driver) : options_(o), driver_(driver) {}
  ~App() override { Shutdown(); }

  // Opens the window and starts the game; false with the message already given.
  bool Start();

  // GameWindow
  FrameOutcome Frame() override;
  void Wait(const FrameOutcome& outcome) override;
  int Finish() override;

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
  void KeepLayout(LayoutLog* log) override { views_.layout = log; }
  glm::vec2 ToScreen(glm::vec2 drawable) const override {
    int x = 0, y = 0, wx = 0, wy = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &wx, &wy);
    const float sx = width_ ? static_cast<float>(wx) / width_ : 1.0f;
    const float sy = height_ ? static_cast<float>(wy) / height_ : 1.0f;
    return {x + drawable.x * sx, y + drawable.y * sy};
  }
  void RaiseWindow() override { SDL_RaiseWindow(window_); }
  void NoteActivity() override { pacer_.Activity(SecondsNow()); }
  const FramePacer& Pacer() const override { return pacer_; }
  const RenderScale& Scaling() const override { return renderScale_; }
  double FirstFrameMs() const override { return firstFrameMs_; }
  void PlayFrame(float dt, PassCounts* counts) override;
  void PresentClear() override;

 private:
  bool InitPlatform(std::string& error);
  bool InitWindow(std::string& error);
  // The game's start once the window is up: sound, settings, the record loaded.
  bool StartGame();
  void Shutdown();
  void HandleEvent(const SDL_Event& e);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  // A key while the player types a name in the settings; the game's own keys otherwise.
  void HandleNameKey(const SDL_KeyboardEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void Pause(bool paused);
  // One frame of play: the logic steps, then the scene and the interface laid out; drawn
  // unless the pacer finds it unchanged. True when drawn.
  bool PacedFrame(const std::vector<float>& steps, bool idle);
  // The frame's pointer: the mouse's, or the one a driver holds.
  void FollowPointer();
  // The frame drawn (when it was) goes to the screen, and its times to the overlay and the
  // render scale.
  void Present(bool drawn, std::chrono::steady_clock::time_point start, float realDt);
  // Whether something the player waits to see moves fast: then the pacer keeps the full rate.
  bool Busy() const;
  FramePacer::State PaceState();
  void LoadFonts();
  void UploadFontAtlas();
  void Screenshot(const std::string& path);
  // The interface size and the display it is drawn on, from the settings.
  float InterfaceScale(float base);
  std::string NextScreenshotPath() const;
  // A window point (origin top-left) in drawable pixels, as the views lay out.
  glm::vec2 ToDrawable(int x, int y) const;
  void FollowSettings();
#ifdef __EMSCRIPTEN__
  // The browser calls the frame; the page's visibility pauses and resumes the game.
  friend void RunInBrowser(App& app);
  void BrowserFrame();
  void SyncStorage();
  // What a script driving the page sees: the mode, the tutorial, the record, the controls that
  // answer a tap and a tree to hold on, in the canvas's CSS pixels. JSON.
  std::string Probe();
  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self);
  std::chrono::steady_clock::time_point nextFrame_{};
  int64_t syncedRevision_ = -1;
  friend void PageHidden();
  friend const char* ProbePage();
#endif

  Options options_;
  FrameDriver* driver_ = nullptr;
  // Platform
  SystemClock clock_;
  std::unique_ptr<DesktopPlatform> platform_;  // outlives the game
  SdlClipboard clipboard_;
  std::unique_ptr<GameManager> game_;
  std::unique_ptr<SdlAudioDevice> audio_;
  // Window
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool imgui_ = false;
  int width_ = 0, height_ = 0;
  Renderer renderer_;
  UiRenderer ui_;
  std::unique_ptr<SceneView> scene_;
  Views views_;
  ViewFonts fonts_;
  GLuint fontTexture_ = 0;
  float fontBaseHeight_ = 960;
  // Loop
  bool running_ = true;
  bool paused_ = false;
  bool mouseHeld_ = false;
  bool pressedThisFrame_ = false;
  bool scripted_ = false, scriptedHeld_ = false;
  glm::vec2 scriptedAt_{0.0f};
  std::string pendingShot_;
  PassCounts* counts_ = nullptr;  // set while a bench counts what frames draw
  FramePacer pacer_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  int frames_ = 0;
  bool loadingShown_ = false, sceneBuilt_ = false;
  double firstFrameMs_ = 0;
  bool focused_ = true;
  bool onBattery_ = false;
  double batteryCheckedAt_ = -1e9;
  // Graphics and frame rate from the settings.
  RenderScale renderScale_;
  int targetFps_ = 30;
  bool timed_ = false;  // a driver's run: no cap, no vsync
  Subscription<> settingsApplied_;
  // The interface size chosen in the settings (1 is 100 %).
  float interfaceScale_ = 1.0f;
};

bool App::InitPlatform(std::string& error) {
  const std::string dataDir = options_.dataDir.value_or(HomeDir("XDG_DATA_HOME", ".local/share"));
  const std::string stateDir =
      options_.dataDir ? dataDir : HomeDir("XDG_STATE_HOME", ".local/state");
  DesktopPlatformOptions p;
  p.dataDir = dataDir;
  p.logFile = stateDir + "/korvanne.log";
  p.logToStderr = options_.verbose;
  p.seed = options_.seed;
  p.assetsDir = options_.assetsDir;
  p.flags = options_.extra;
  p.systemLanguage = SystemLocale();
  p.desktopServices = true;
  try {
    platform_ = std::make_unique<DesktopPlatform>(p, clock_);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  for (const auto& problem : platform_->Problems()) std::cerr << "korvanne: " << problem << "\n";
  Platform services = platform_->Get();
  services.clipboard = &clipboard_;
  game_ = std::make_unique<GameManager>(services);
  return true;
}

bool App::InitWindow(std::string& error) {
  RasterThreadsForSoftwareGl();  // before the driver is loaded with the window
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The full-size scene goes straight into the window, so it has a depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Korvanne", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SetWindowIcon(window_, options_.assetsDir + "/icons/korvanne.png", platform_->Log());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("this display offers no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  timed_ = driver_ && driver_->Timed();
  // Vsync where the driver has it; the loop's own cap holds the chosen rate either way.
  SDL_GL_SetSwapInterval(timed_ ? 0 : 1);
  if (!renderer_.Init(error)) return false;
  GLint depthBits = 0;
#ifdef __EMSCRIPTEN__
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
#else
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
#endif
  renderer_.SetWindowDepth(depthBits > 0);
  scene_ = std::make_unique<SceneView>(renderer_);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing to remember between runs
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  imgui_ = true;
  if (!ui_.Init(error)) return false;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // The game's fonts go up as one alpha-only texture.
  ImGui::GetIO().Fonts->Clear();
  LoadFonts();
  UploadFontAtlas();
  // The interface size starts from the display's density until the player picks one.
  float dpi = 0;
  if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_)), &dpi, nullptr, nullptr) ==
          0 &&
      dpi > 0)
    game_->UI_.Settings.DisplayDpi = dpi;
  return true;
}

void App::UploadFontAtlas() {
  // At the window's size the atlas is 2048 x 2048: as RGBA it would be 16 MB on the CPU and as
  // much again in the driver. Its glyphs are white with coverage in alpha, so one byte a texel
  // does, swizzled to (1, 1, 1, coverage); the CPU copy goes once it is uploaded.
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Only as tall as the glyphs need, not the next power of two.
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
  // WebGL2 cannot swizzle a texture: the atlas goes up as RGBA.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  ui_.SetFontTexture(fontTexture_);
  io.Fonts->ClearTexData();
  // The glyphs are baked: the font files' data (2 MB) is not needed again.
  io.Fonts->ClearInputData();
}

void App::FollowSettings() {
  renderScale_.SetQuality(game_->UI_.Settings.QualityLevel);
  interfaceScale_ = static_cast<float>(game_->UI_.Settings.InterfaceScalePercent) / 100.0f;
  if (game_->MaxFPS_.targetFrameRate > 0) targetFps_ = game_->MaxFPS_.targetFrameRate;
  pacer_.SetMode(PowerSavingFromIndex(game_->UI_.Settings.PowerSavingIndex));
}

void App::PresentClear() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  Renderer::Clear(width_, height_, scene_->Frame().fogColor);
  SDL_GL_SwapWindow(window_);
}

void App::PlayFrame(float dt, PassCounts* counts) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  counts_ = counts;
  PacedFrame({dt}, false);
  counts_ = nullptr;
  SDL_GL_SwapWindow(window_);
}

float App::InterfaceScale(float base) {
  // Larger than the layout canvas allows (1080 wide, two thirds of its 1920 height), the
  // interface would run off the window: it stops there and the settings say so.
  const float wanted = base * interfaceScale_;
  const float room = std::max(
      base, std::min(static_cast<float>(width_) / 1080.0f, static_cast<float>(height_) / 1280.0f));
  game_->UI_.Settings.SetScaleFits(wanted <= room * 1.001f);
  return std::min(wanted, room);
}

void App::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  // Glyphs for every character the texts of both languages use.
  static const std::vector<ImWchar> ranges = [] {
    std::vector<ImWchar> r;
    for (const GlyphRange& g : kGlyphRanges) {
      r.push_back(static_cast<ImWchar>(g.first));
      r.push_back(static_cast<ImWchar>(g.last));
    }
    r.push_back(0);
    return r;
  }();
  const std::string regular = options_.assetsDir + "/fonts/DejaVuSans.ttf";
  const std::string bold = options_.assetsDir + "/fonts/DejaVuSans-Bold.ttf";
  // Sized for the window the game opened with; other sizes scale the atlas.
  const float k = std::max(0.5f, static_cast<float>(std::min(width_, height_ * 9 / 16)) / 1080.0f);
  fontBaseHeight_ = static_cast<float>(height_);
  auto load = [&](const std::string& path, float px) -> ImFont* {
    if (!std::filesystem::exists(path)) return nullptr;
    return io.Fonts->AddFontFromFileTTF(path.c_str(), px, nullptr, ranges.data());
  };
  fonts_.regular = load(regular, 30 * k);
  fonts_.large = load(bold, 44 * k);
  fonts_.title = load(bold, 72 * k);
  if (!fonts_.regular || !fonts_.large || !fonts_.title) {
    platform_->Log().Warning("The game's fonts are missing under " + options_.assetsDir +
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
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  fontTexture_ = 0;
  if (imgui_) {
    ui_.Shutdown();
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
  // Input and window events bring the full rate back at once; the clock's own events do not.
  if (e.type != SDL_AUDIODEVICEADDED && e.type != SDL_AUDIODEVICEREMOVED && e.type != SDL_USEREVENT)
    pacer_.Activity(SecondsNow());
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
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
    case SDL_DROPFILE:  // a copy of a record dropped on the window
      if (e.drop.file) {
        if (game_ && game_->Started()) game_->UI_.Transfer.OfferFile(e.drop.file);
        SDL_free(e.drop.file);
      }
      break;
    case SDL_MOUSEMOTION:
      views_.hits.Move(ToDrawable(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      views_.hits.Wheel(static_cast<float>(e.wheel.y));
      break;
    case SDL_TEXTINPUT:
      if (game_->UI_.Settings.Name.Editing()) game_->UI_.Settings.TypeName(e.text.text);
      break;
    case SDL_KEYDOWN:
      // Typing a name takes the keyboard: no key does its usual deed meanwhile.
      if (game_->UI_.Settings.Name.Editing())
        HandleNameKey(e.key);
      else if (!e.key.repeat)
        HandleKey(e.key);
      break;
    default:
      break;
  }
}

void App::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
#ifndef __EMSCRIPTEN__  // the page's own visibility pauses the game there, as it happens
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      Pause(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) Pause(false);
      break;
#endif
    case SDL_WINDOWEVENT_CLOSE:
      running_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    default:
      break;
  }
}

void App::HandleNameKey(const SDL_KeyboardEvent& e) {
  korvanne::Settings& settings = game_->UI_.Settings;
  switch (e.keysym.sym) {
    case SDLK_BACKSPACE:
      settings.NameBackspace();
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (!e.repeat) settings.ConfirmName();
      break;
    case SDLK_ESCAPE:
      if (!e.repeat) settings.CancelName();
      break;
    case SDLK_v:  // a name pasted from anywhere
      if (e.keysym.mod & KMOD_CTRL) {
        if (char* text = SDL_GetClipboardText()) {
          settings.TypeName(text);
          SDL_free(text);
        }
      }
      break;
    default:
      break;
  }
}

void App::HandleKey(const SDL_KeyboardEvent& e) {
  UI& ui = game_->UI_;
  switch (e.keysym.sym) {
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
    case SDLK_c:  // the player's own copy of the record, as text to paste anywhere
      if (e.keysym.mod & KMOD_CTRL) ui.Transfer.CopyToClipboard();
      break;
    case SDLK_v:  // a copy pasted from anywhere: its preview, or why it cannot be used
      if (e.keysym.mod & KMOD_CTRL) ui.Transfer.PasteFromClipboard();
      break;
    default:
      break;
  }
}

bool App::Busy() const {
  return mouseHeld_ || scripted_ || GameMovesFast(*game_);
}

FramePacer::State App::PaceState() {
  FramePacer::State s;
  s.busy = Busy();
  s.focused = focused_;
  if (pacer_.Mode() == PowerSaving::OnBattery) {
    const double now = SecondsNow();
    if (now - batteryCheckedAt_ > 30) {  // the system is asked twice a minute
      batteryCheckedAt_ = now;
      onBattery_ = SDL_GetPowerInfo(nullptr, nullptr) == SDL_POWERSTATE_ON_BATTERY;
    }
  }
  s.onBattery = onBattery_;
  return s;
}

void App::FollowPointer() {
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
    return;
  }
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

bool App::PacedFrame(const std::vector<float>& steps, bool idle) {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // The steps before the last are logic alone; nothing holds the pointer while idle.
  float dt = 0;
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    game_->Input.Release();
    game_->Update(steps[i]);
    dt += steps[i];
  }
  dt += steps.back();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.FontGlobalScale = static_cast<float>(height_) / fontBaseHeight_;
  // Idle, the interface's pulsing marks hold still, as the water does.
  if (idle) io.DeltaTime = 1e-6f;
  ImGui::NewFrame();

  FollowPointer();
  GameManager& gm = *game_;
  gm.Update(steps.back());
  // The interface is laid out on a 1080-wide portrait canvas, at the chosen interface size.
  const float scale = InterfaceScale(
      std::min(static_cast<float>(width_) / 1080.0f, static_cast<float>(height_) / 1920.0f));
  // The frame's taps act first, so the scene and every view draw the state they leave.
  views_.Act(gm, width_, height_, scale, fonts_);
  if (gm.Navigation_.Camera) gm.UI_.GameUI.UpdateWorldViews(*gm.Navigation_.Camera);

  const uint64_t sceneHash = scene_->Prepare(gm, width_, height_, dt, renderScale_.Scale(), !idle);
  views_.Draw(gm, width_, height_, scale, fonts_);
  ImGui::Render();
  // Only an idle frame may be left undrawn: the full rate draws every frame unhashed.
  if (!pacer_.ShouldDraw(idle ? HashDrawData(*ImGui::GetDrawData(), sceneHash) : 0, idle))
    return false;
  // The loading screen hides the scene. The first frame shows the screen alone, the quickest
  // to put up; the next draws the scene beneath it once, so the programs its draws need are
  // built while the screen still shows; after that the scene waits for the screen to go.
  const auto& pre = gm.UI_.Preloader;
  const bool hidden = pre.Form && pre.Animator.last != "End";
  const bool drawScene = !hidden || (loadingShown_ && !sceneBuilt_);
  loadingShown_ = loadingShown_ || hidden;
  if (counts_) counts_->Begin(PassCounts::kScene);
  if (drawScene) {
    scene_->Submit();
    sceneBuilt_ = true;
  } else {
    Renderer::Clear(width_, height_, scene_->Frame().fogColor);
  }
  if (counts_) counts_->End(PassCounts::kScene);
  if (counts_) counts_->Begin(PassCounts::kInterface);
  ui_.Render(*ImGui::GetDrawData(), width_, height_);
  if (counts_) counts_->End(PassCounts::kInterface);
  return true;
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
    platform_->Log().Info("Screenshot " + path);
    if (game_ && game_->Started())
      game_->UI_.Toasts.Show(Fill(game_->UI_.Texts.ScreenshotSaved, "{path}", path),
                             ToastIcon::Camera);
  } else {
    platform_->Log().Error(error);
    if (game_ && game_->Started())
      game_->UI_.Toasts.Show(Fill(game_->UI_.Texts.ScreenshotFailed, "{path}", path),
                             ToastIcon::Camera);
  }
}

bool App::StartGame() {
  audio_ = std::make_unique<SdlAudioDevice>();
  if (audio_->Ok())
    game_->SoundController_.SetDevice(audio_.get());
  else
    platform_->Log().Warning("No audio output; the game plays silently");
  settingsApplied_ = Subscription<>(game_->UI_.Settings.Applied, [this] { FollowSettings(); });
  // The start's writes (the settings, the first save of the run) reach the disk together.
  PrefsBatch batch(platform_->Prefs());
  try {
    game_->Start();
  } catch (const std::exception& e) {
    std::cerr << "korvanne: the game cannot start: " << e.what() << "\n";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvanne", e.what(), window_);
    return false;
  }
  game_->SoundController_.Initialize();  // synthesise the clips before the first strike
  game_->OnApplicationPause(false);
  FollowSettings();
  return true;
}

bool App::Start() {
  std::string error;
  if (!InitPlatform(error)) {
    std::cerr << "korvanne: " << error << "\n";
    // Said in a window too: a player who started the game from a menu sees no terminal.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvanne", error.c_str(), nullptr);
    return false;
  }
  if (!InitWindow(error)) {
    std::cerr << "korvanne: " << error << "\n";
    return false;
  }
  if (!StartGame()) return false;
  if (driver_) driver_->Begin(*this);
  last_ = std::chrono::steady_clock::now();
  return true;
}

FrameOutcome App::Frame() {
  using Clock = std::chrono::steady_clock;
  platform_->PollNotifications();  // a reminder due while minimised shows
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (!running_) return {false};
  if (paused_) {  // minimised: sleep until the window comes back
    last_ = Clock::now();
    return {true, last_ + std::chrono::milliseconds(200), true};
  }
  const auto now = Clock::now();
  const float realDt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  float dt = std::clamp(realDt, 0.0f, 0.25f);
  if (driver_ && !driver_->BeforeFrame(dt)) return {false};
  const auto start = Clock::now();
  // A driver's runs draw every frame at once; the game itself is paced.
  const FramePacer::State pace = PaceState();
  const bool idle = !timed_ && pacer_.Idle(SecondsNow(), pace);
  const bool drawn =
      idle ? PacedFrame(FramePacer::Steps(realDt, targetFps_), true) : PacedFrame({dt}, false);
  if (driver_) driver_->AfterDraw(drawn);
  if (!pendingShot_.empty()) {
    Screenshot(pendingShot_);
    pendingShot_.clear();
  }
  Present(drawn, start, realDt);
  ++frames_;
  if (driver_ && !driver_->AfterPresent(start)) return {false};
  if (timed_) return {true, Clock::now(), false};
  // The frame-rate cap: the rest of this frame's slot is slept out, so an idle village does not
  // spin a core. Idle, the wait is in the event queue: an event ends it at once.
  const auto slot = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(pacer_.Interval(SecondsNow(), pace, targetFps_)));
  return {running_, start + slot, idle};
}

void App::Present(bool drawn, std::chrono::steady_clock::time_point start, float realDt) {
  using Ms = std::chrono::duration<double, std::milli>;
  // The dynamic render scale judges the drawing itself, without the wait for the screen:
  // finish it here (the software rasteriser does so at the swap anyway).
  if (drawn && renderScale_.Dynamic()) glFinish();
  const double workMs = Ms(std::chrono::steady_clock::now() - start).count();
  // Over budget: the drawing may take three quarters of a frame at the chosen rate, the rest
  // is for presenting it. The loading screen's frames, which build the shaders, do not count.
  if (drawn && !game_->UI_.Preloader.Form) renderScale_.Update(workMs, 750.0 / targetFps_);
  if (drawn) SDL_GL_SwapWindow(window_);
  const double work = Ms(std::chrono::steady_clock::now() - start).count();
#ifdef __EMSCRIPTEN__
  // What the page reports: when the game first showed, and each drawn frame's own work.
  if (drawn) EM_ASM({ Module.korvanneFrame($0); }, work);
#endif
  if (frames_ == 0) {  // how soon the window shows the game: mostly the driver building programs
    firstFrameMs_ = work;
    platform_->Log().Info("First frame in " + std::to_string(std::lround(firstFrameMs_)) + " ms");
  }
  // What the F3 overlay shows: the frame's own work, and the rate frames come at.
  const float k = 0.1f;
  views_.frameMs += (static_cast<float>(work) - views_.frameMs) * k;
  if (realDt > 0) views_.fps += (1.0f / realDt - views_.fps) * k;
}

void App::Wait(const FrameOutcome& outcome) {
  if (!outcome.running) return;
  const auto left = outcome.until - std::chrono::steady_clock::now();
  if (!outcome.wakeOnEvent) {
    if (left.count() > 0) std::this_thread::sleep_until(outcome.until);
    return;
  }
  const int ms =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
  SDL_Event e;
  if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) HandleEvent(e);
}

int App::Finish() {
  const int code = driver_ ? driver_->End() : 0;
  Shutdown();
  return code;
}

#ifdef __EMSCRIPTEN__
namespace {
App* browserApp = nullptr;
}

// The page goes (a reload, a closed tab): saved as for the background, and written out.
void PageHidden() {
  if (!browserApp) return;
  browserApp->Pause(true);
  browserApp->SyncStorage();
}

const char* ProbePage() {
  static std::string text;
  text = browserApp ? browserApp->Probe() : "{}";
  return text.c_str();
}

std::string App::Probe() {
  GameManager& gm = *game_;
  int wx = 0, wy = 0;
  SDL_GetWindowSize(window_, &wx, &wy);
  const float sx = width_ ? static_cast<float>(wx) / width_ : 1.0f;
  const float sy = height_ ? static_cast<float>(wy) / height_ : 1.0f;
  nlohmann::json controls = nlohmann::json::array();
  for (const Zone& z : views_.hits.LastFrame()) {
    if (!z.button || !z.enabled || !views_.hits.Reachable(z.name)) continue;
    const glm::vec2 c = z.rect.Center();
    controls.push_back({{"name", z.name}, {"x", c.x * sx}, {"y", c.y * sy}});
  }
  nlohmann::json tree = nullptr;
  if (gm.GameControll.Mode == GameControll::GameModes::Farming) {
    const auto t = ElementInView(gm, static_cast<float>(width_), static_cast<float>(height_));
    const glm::vec2 at(t ? t->screen.x : 0.0f, t ? static_cast<float>(height_) - t->screen.y : 0);
    if (t && !views_.hits.TopAt(at)) tree = {{"x", at.x * sx}, {"y", at.y * sy}};
  }
  const TutorialController* tutorial = gm.UI_.Notifications.tutorial();
  const StartTutorial* pages = gm.UI_.Notifications.startPages();
  const auto& save = gm.Data.Record();
  const IGameServices& online = gm.GameServicesManager.Services();
  nlohmann::json rivals = nlohmann::json::array();
  for (const auto& e : save.Enemies)
    if (!e.UserId.empty()) rivals.push_back({{"name", e.Name}, {"score", e.Score}});
  return nlohmann::json{{"mode", static_cast<int>(gm.GameControll.Mode)},
                        {"online",
                         {{"signedIn", online.IsAuthenticated()},
                          {"player", online.PlayerId()},
                          {"unreachable", online.Unreachable()},
                          {"rivals", rivals}}},
                        {"loading", static_cast<bool>(gm.UI_.Preloader.Form)},
                        {"paused", paused_},
                        {"startPage", pages ? pages->Page() : -1},
                        {"step", tutorial ? tutorial->_step : -1},
                        {"summary", gm.UI_.Notifications.farmingEnd() != nullptr},
                        {"revision", save.revision},
                        {"wood", gm.ResourcesS.GetResource(0)},
                        {"sawmill", gm.VillageStatic.GetLevel(Building::Sawmill)},
                        {"controls", controls},
                        {"tree", tree},
                        {"width", wx},
                        {"height", wy}}
      .dump();
}

void RunInBrowser(App& app) {
  browserApp = &app;
  emscripten_set_visibilitychange_callback(&app, false, &App::OnVisibility);
  EM_ASM({
    window.addEventListener(
        'pagehide', function() { Module._korvanne_page_hidden(); });
  });
  app.SyncStorage();
  emscripten_set_main_loop_arg([](void* self) { static_cast<App*>(self)->BrowserFrame(); }, &app, 0,
                               1);
}

// The preferences live in memory; IndexedDB keeps them between visits once they are written out.
void App::SyncStorage() {
  syncedRevision_ = game_->Data.Record().revision;
  EM_ASM({ Module.korvanneSync(); });
}

EM_BOOL App::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  auto* app = static_cast<App*>(self);
  // Hidden is the background: the record is saved, and coming back applies the time away.
  app->Pause(e->hidden != 0);
  if (e->hidden) app->SyncStorage();
  app->nextFrame_ = {};
  return false;
}

// The browser calls at the display's rate; the frame's own pacing lets the calls between pass.
void App::BrowserFrame() {
  const auto now = std::chrono::steady_clock::now();
  if (now + std::chrono::milliseconds(2) < nextFrame_) return;
  nextFrame_ = Frame().until;
  if (game_->Data.Record().revision != syncedRevision_) SyncStorage();  // after each save
}
#endif

// --screenshot: a PNG of the window after so many frames, then the game quits.
class ScreenshotDriver final : public FrameDriver {
 public:
  ScreenshotDriver(std::string path, int afterFrames)
      : path_(std::move(path)), after_(afterFrames) {}
  void Begin(SmokeHost& host) override { host_ = &host; }
  bool BeforeFrame(float&) override { return true; }
  void AfterDraw(bool) override {
    if (++frames_ == after_) saved_ = host_->SavePng(path_);
  }
  bool AfterPresent(std::chrono::steady_clock::time_point) override { return frames_ < after_; }
  int End() override { return frames_ >= after_ && !saved_ ? 1 : 0; }

 private:
  SmokeHost* host_ = nullptr;
  std::string path_;
  int after_ = 0;
  int frames_ = 0;
  bool saved_ = false;
};

std::unique_ptr<GameWindow> OpenGame(const Options& options, FrameDriver* driver, int& exitCode) {
  auto app = std::make_unique<App>(options, driver);
  if (!app->Start()) {
    exitCode = 1;
    return nullptr;
  }
  exitCode = 0;
  return app;
}

int RunGame(const Options& options, FrameDriver* driver) {
  std::unique_ptr<ScreenshotDriver> shot;
  if (!driver && options.screenshot) {
    shot = std::make_unique<ScreenshotDriver>(*options.screenshot, options.afterFrames);
    driver = shot.get();
  }
  int code = 0;
  auto game = OpenGame(options, driver, code);
  if (!game) return code;
#ifdef __EMSCRIPTEN__
  // The page keeps the game for its whole life and calls its frames: this does not come back.
  RunInBrowser(*static_cast<App*>(game.release()));
#endif
  for (FrameOutcome next = game->Frame(); next.running; next = game->Frame()) game->Wait(next);
  return game->Finish();
}

}  // namespace korvanne::render

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void korvanne_page_hidden() {
  korvanne::render::PageHidden();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* korvanne_probe() {
  return korvanne::render::ProbePage();
}
#endif
