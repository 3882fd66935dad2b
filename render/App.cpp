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

#include <sys/resource.h>

#ifdef __linux__
#include <sched.h>
#endif

#include "Audio.h"
#include "ClickTest.h"
#include "FramePacer.h"
#include "Gl.h"
#include "RenderScale.h"
#include "Renderer.h"
#include "SceneView.h"
#include "Smoke.h"
#include "UiRenderer.h"
#include "Views.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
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
#include "ui/Glyphs.h"
#include "ui/Navigation.h"
#include "ui/UI.h"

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

// What the process has spent on the CPU, every thread of it (the software rasteriser's too).
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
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

// What the scene and the interface draw in a frame: triangles sent and fragments that reach the
// target. The bench reports them after its timed frames, where the queries cannot weigh on the
// times, so a slow frame can be told from a busy one.
class PassCounts {
 public:
  enum Pass { kScene = 0, kInterface = 1 };
  PassCounts() { glGenQueries(4, queries_); }
  ~PassCounts() { glDeleteQueries(4, queries_); }
  PassCounts(const PassCounts&) = delete;
  PassCounts& operator=(const PassCounts&) = delete;

  void Begin(Pass pass) {
    glBeginQuery(GL_PRIMITIVES_GENERATED, queries_[2 * pass]);
    glBeginQuery(GL_SAMPLES_PASSED, queries_[2 * pass + 1]);
  }
  void End(Pass pass) {
    glEndQuery(GL_SAMPLES_PASSED);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    for (int i = 0; i < 2; ++i) {
      GLuint64 value = 0;
      glGetQueryObjectui64v(queries_[2 * pass + i], GL_QUERY_RESULT, &value);
      sums_[2 * pass + i] += static_cast<double>(value);
    }
    if (pass == kInterface) ++frames_;
  }
  double Triangles(Pass pass) const { return frames_ ? sums_[2 * pass] / frames_ : 0.0; }
  double Samples(Pass pass) const { return frames_ ? sums_[2 * pass + 1] / frames_ : 0.0; }

 private:
  GLuint queries_[4] = {};
  double sums_[4] = {};
  int frames_ = 0;
};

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
  void KeepLayout(LayoutLog* log) override { views_.layout = log; }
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
  // One frame of play: the logic steps, then the scene and the interface laid out; drawn
  // unless the pacer finds it unchanged. True when drawn.
  bool PacedFrame(const std::vector<float>& steps, bool idle);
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
  // Frames that only clear and present at the window's size: what no frame can beat.
  std::vector<double> FloorFrames(int n);

  Options options_;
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
  PassCounts* counts_ = nullptr;  // set while the bench counts what frames draw
  FramePacer pacer_;
  bool loadingShown_ = false, sceneBuilt_ = false;
  double firstFrameMs_ = 0;
  bool focused_ = true;
  bool onBattery_ = false;
  double batteryCheckedAt_ = -1e9;
  // Graphics and frame rate from the settings.
  RenderScale renderScale_;
  int targetFps_ = 30;
  bool timed_ = false;  // screenshots, smoke and bench runs: no cap, no vsync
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
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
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
  timed_ =
      options_.benchFrames > 0 || options_.smokeDir || options_.clickTestDir || options_.screenshot;
  // Vsync where the driver has it; the loop's own cap holds the chosen rate either way.
  SDL_GL_SetSwapInterval(timed_ ? 0 : 1);
  if (!renderer_.Init(error)) return false;
  GLint depthBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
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
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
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

std::vector<double> App::FloorFrames(int n) {
  std::vector<double> ms;
  const glm::vec3 fog = scene_->Frame().fogColor;
  for (int i = 0; i < n; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    const auto start = std::chrono::steady_clock::now();
    Renderer::Clear(width_, height_, fog);
    SDL_GL_SwapWindow(window_);
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  return ms;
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
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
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
    case SDL_KEYDOWN: {
      UI& ui = game_->UI_;
      // Typing a name takes the keyboard: no key does its usual deed meanwhile.
      if (ui.Settings.Name.Editing()) {
        switch (e.key.keysym.sym) {
          case SDLK_BACKSPACE:
            ui.Settings.NameBackspace();
            break;
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            if (!e.key.repeat) ui.Settings.ConfirmName();
            break;
          case SDLK_ESCAPE:
            if (!e.key.repeat) ui.Settings.CancelName();
            break;
          case SDLK_v:  // a name pasted from anywhere
            if (e.key.keysym.mod & KMOD_CTRL) {
              if (char* text = SDL_GetClipboardText()) {
                ui.Settings.TypeName(text);
                SDL_free(text);
              }
            }
            break;
          default:
            break;
        }
        break;
      }
      if (e.key.repeat) break;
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
        case SDLK_c:  // the player's own copy of the record, as text to paste anywhere
          if (e.key.keysym.mod & KMOD_CTRL) ui.Transfer.CopyToClipboard();
          break;
        case SDLK_v:  // a copy pasted from anywhere: its preview, or why it cannot be used
          if (e.key.keysym.mod & KMOD_CTRL) ui.Transfer.PasteFromClipboard();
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
  PacedFrame({dt}, false);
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

int App::Run() {
  std::string error;
  if (!InitPlatform(error)) {
    std::cerr << "korvanne: " << error << "\n";
    // Said in a window too: a player who started the game from a menu sees no terminal.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvanne", error.c_str(), nullptr);
    return 1;
  }
  if (!InitWindow(error)) {
    std::cerr << "korvanne: " << error << "\n";
    return 1;
  }
  audio_ = std::make_unique<SdlAudioDevice>();
  if (audio_->Ok())
    game_->SoundController_.SetDevice(audio_.get());
  else
    platform_->Log().Warning("No audio output; the game plays silently");
  settingsApplied_ = Subscription<>(game_->UI_.Settings.Applied, [this] { FollowSettings(); });
  {
    // The start's writes (the settings, the first save of the run) reach the disk together.
    PrefsBatch batch(platform_->Prefs());
    try {
      game_->Start();
    } catch (const std::exception& e) {
      std::cerr << "korvanne: the game cannot start: " << e.what() << "\n";
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Korvanne", e.what(), window_);
      return 1;
    }
    game_->SoundController_.Initialize();  // synthesise the clips before the first strike
    game_->OnApplicationPause(false);
    FollowSettings();
  }

  std::unique_ptr<Smoke> smoke;
  if (options_.smokeDir) smoke = std::make_unique<Smoke>(*this, *options_.smokeDir);
  std::unique_ptr<ClickTest> clicks;
  if (options_.clickTestDir) {
    clicks = std::make_unique<ClickTest>(*this, *options_.clickTestDir, options_.clickLanguage);
    SDL_RaiseWindow(window_);  // keys go to the window under test
  }
  const int benchFrames = options_.benchFrames;
  std::vector<double> frameMs;
  int frame = 0;
  // The idle bench: the figures of an idle village, measured from a while after the last input
  // (the loading screen's tap) for the seconds asked.
  const double idleBench = options_.idleBenchSeconds;
  constexpr double kIdleBenchSettle = 10.0;
  double idleFrom = -1, idleCpu = 0;
  uint64_t idleDrawn = 0, idleWakes = 0;
  auto last = std::chrono::steady_clock::now();
  while (running_) {
    SDL_Event e;
    platform_->PollNotifications();  // a reminder due while minimised shows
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
    if (benchFrames > 0 && frame == 1) {
      game_->UI_.Preloader.Click();
      // The figures are of a run as a returning player plays it, not under the start pages.
      game_->UI_.Notifications.DiscardTutorial();
    }
    if (benchFrames > 0 && frame == 12) game_->UI_.SwitchGameMode.StartGame();
    if (idleBench > 0 && frame == 1) {
      game_->UI_.Preloader.Click();
      game_->UI_.Notifications.DiscardTutorial();
      idleFrom = SecondsNow() + kIdleBenchSettle;
      pacer_.Activity(SecondsNow());
    }
    if (idleBench > 0 && idleFrom > 0 && idleCpu == 0 && SecondsNow() >= idleFrom) {
      idleCpu = CpuSeconds();
      idleDrawn = pacer_.FramesDrawn();
      idleWakes = pacer_.Wakes();
    }
    if (idleCpu > 0 && SecondsNow() >= idleFrom + idleBench) {
      std::printf(
          "idle %.1f s at %dx%d, from %.0f s after the last input: %.2f CPU-s, %llu frames "
          "drawn, %llu wakes (power saving %s); first frame %.0f ms\n",
          idleBench, width_, height_, kIdleBenchSettle, CpuSeconds() - idleCpu,
          static_cast<unsigned long long>(pacer_.FramesDrawn() - idleDrawn),
          static_cast<unsigned long long>(pacer_.Wakes() - idleWakes),
          pacer_.Mode() == PowerSaving::Off ? "off" : "on", firstFrameMs_);
      break;
    }
    // The figures are of the run as played: timing starts once the loading screen has gone and
    // the run has begun (or after 600 frames, should no run start), so the fade and the first
    // frame's set-up do not count.
    const bool measured =
        benchFrames > 0 &&
        (frame > 600 || (!game_->UI_.Preloader.Form &&
                         game_->GameControll.Mode == GameControll::GameModes::Farming));
    const auto start = std::chrono::steady_clock::now();
    // Scripted and timed runs draw every frame at once; the game itself is paced.
    const FramePacer::State pace = PaceState();
    const bool idle = !timed_ && pacer_.Idle(SecondsNow(), pace);
    const bool drawn =
        idle ? PacedFrame(FramePacer::Steps(realDt, targetFps_), true) : PacedFrame({dt}, false);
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
    // The dynamic render scale judges the drawing itself, without the wait for the screen:
    // finish it here (the software rasteriser does so at the swap anyway).
    if (drawn && (renderScale_.Dynamic() || benchFrames > 0)) glFinish();
    const double workMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Over budget: the drawing may take three quarters of a frame at the chosen rate, the rest
    // is for presenting it. The loading screen's frames, which build the shaders, do not count.
    if (drawn && !game_->UI_.Preloader.Form) renderScale_.Update(workMs, 750.0 / targetFps_);
    if (drawn) SDL_GL_SwapWindow(window_);
    if (frame == 0) {  // how soon the window shows the game: mostly the driver building programs
      firstFrameMs_ =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      platform_->Log().Info("First frame in " + std::to_string(std::lround(firstFrameMs_)) + " ms");
    }
    {  // what the F3 overlay shows: the frame's own work, and the rate frames come at
      const double work =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      const float k = 0.1f;
      views_.frameMs += (static_cast<float>(work) - views_.frameMs) * k;
      if (realDt > 0) views_.fps += (1.0f / realDt - views_.fps) * k;
    }
    if (measured) {
      glFinish();  // the figure is the whole frame, drawing and presenting included
      frameMs.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      if (static_cast<int>(frameMs.size()) >= benchFrames) running_ = false;
    } else if (!timed_) {
      // The frame-rate cap: sleep out the rest of this frame's slot, so an idle village does
      // not spin a core. Idle, the wait is in the event queue: an event ends it at once.
      const auto slot = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(pacer_.Interval(SecondsNow(), pace, targetFps_)));
      const auto until = start + slot;
      const auto left = until - std::chrono::steady_clock::now();
      if (idle) {
        const int ms =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
        if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) HandleEvent(e);
      } else if (left.count() > 0) {
        std::this_thread::sleep_until(until);
      }
    }
    ++frame;
  }
  if (benchFrames > 0 && !frameMs.empty()) {
    struct Figures {
      double median, p95, p99;
    };
    auto figures = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      auto pct = [&](double p) {
        return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
      };
      return Figures{pct(0.5), pct(0.95), pct(0.99)};
    };
    const Figures game = figures(frameMs);
    // A few more frames of the same run, counted.
    PassCounts counts;
    counts_ = &counts;
    for (int i = 0; i < 30; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      Frame(1.0f / 60.0f);
      SDL_GL_SwapWindow(window_);
    }
    counts_ = nullptr;
    const Figures floor = figures(FloorFrames(benchFrames));
    std::printf("frames %zu at %dx%d: median %.2f ms, p95 %.2f ms, p99 %.2f ms\n", frameMs.size(),
                width_, height_, game.median, game.p95, game.p99);
    std::printf("floor (clear and present only): median %.2f ms, p95 %.2f ms, p99 %.2f ms\n",
                floor.median, floor.p95, floor.p99);
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("ratio to the floor: median %.2f, p95 %.2f, p99 %.2f (render scale %.2f, %s)\n",
                ratio(game.median, floor.median), ratio(game.p95, floor.p95),
                ratio(game.p99, floor.p99), renderScale_.Scale(),
                renderScale_.Dynamic() ? "dynamic" : "fixed");
    // Samples per pixel of each pass's own target: depth-tested for the scene (a pixel drawn over
    // counts again), blended for the interface.
    const double scale = renderScale_.Scale();
    const double scenePixels =
        std::max(1.0, std::round(width_ * scale) * std::round(height_ * scale));
    const double windowPixels = std::max(1.0, static_cast<double>(width_) * height_);
    std::printf(
        "drawn per frame: scene %.0f triangles, %.2f samples per pixel; interface %.0f "
        "triangles, %.2f samples per pixel\n",
        counts.Triangles(PassCounts::kScene), counts.Samples(PassCounts::kScene) / scenePixels,
        counts.Triangles(PassCounts::kInterface),
        counts.Samples(PassCounts::kInterface) / windowPixels);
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
