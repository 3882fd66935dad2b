/*
 * Draws the 3D scene with OpenGL: it uploads meshes, links the shaders and carries each frame to
 * the window. After Init has succeeded, a frame runs BeginFrame, a Draw for each object, DrawSky
 * and then EndScene, which copies or scales the scene onto the window unless it was drawn there at
 * full size. The members current_ and blending_ mirror the GL state so that Draw can skip needless
 * changes; code that switches the program or blending must keep them in step. Texture unit 0 holds
 * the clouds and unit 1 the scene being scaled up.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

namespace korvanne::render {

namespace {

// Only hands on the world position: the fragment stage works out ripples and light from it, so
// neighbouring water surfaces share one wave pattern. The mesh's normals and colours are not read.
const char* kWaterVertex = R"(layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  gl_Position = uViewProj * w;
}
)";

// The light, the clouds' shadow and the fog, the same on plain objects and on water.
const char* kSceneLight = R"(
uniform vec3 uCamera;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform vec3 uLight;
uniform vec4 uCloudsST;
uniform sampler2D uClouds;
vec2 CloudAt(vec3 world) { return world.xz * uCloudsST.xy + uCloudsST.zw; }
// Sun and sky on a surface of colour `base` facing `n`, under a cloud of density `cloud`.
vec3 Lit(vec3 base, vec3 n, float cloud) {
  float diffuse = max(dot(n, normalize(-uLight)), 0.0);
  vec3 ambient = mix(vec3(0.30, 0.27, 0.25), vec3(0.46, 0.52, 0.60), 0.5 + 0.5 * n.y);
  float shadow = 1.0 - 0.28 * smoothstep(0.52, 0.72, cloud);
  return base * (ambient + vec3(1.0, 0.94, 0.82) * diffuse * 0.72 * shadow);
}
vec3 Fogged(vec3 color, vec3 world) {
  float d = distance(uCamera, world);
  return mix(color, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
}
)";

// Plain objects: every face is flat, so lighting is the same at each of its pixels and is done
// here, and so are the fog and the cloud shadow: faces are small against the fog's depth and
// the clouds' soft edges (large ones are cut up). The fragment stage only writes the colour: in
// the software rasteriser any work per pixel costs about as much as all the rest of the frame.
const char* kPlainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uTint;
out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(uModel) * aNormal);
  float cloud = textureLod(uClouds, CloudAt(w.xyz), 0.0).r;
  vColor = vec4(Fogged(Lit(aColor * uTint.rgb, n, cloud), w.xyz), uTint.a);
  gl_Position = uViewProj * w;
}
)";

const char* kPlainFragment = R"(in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Water: deep in the troughs, lighter on the ripples, with the sun's glint; all per pixel.
const char* kWaterFragment = R"(
in vec3 vWorld;
uniform vec4 uTint;
uniform vec3 uWaterMid;
uniform vec3 uWaterDeep;
uniform float uTime;
out vec4 fragColor;
void main() {
  float r = sin(vWorld.x * 0.9 + uTime * 1.3) * sin(vWorld.z * 0.7 - uTime * 1.1);
  vec3 base = mix(uWaterDeep, uWaterMid, 0.55 + 0.35 * r);
  vec3 n = normalize(vec3(0.08 * r, 1.0, 0.05 * r));
  vec3 lit = Lit(base, n, texture(uClouds, CloudAt(vWorld)).r);
  vec3 h = normalize(normalize(-uLight) + normalize(uCamera - vWorld));
  lit += vec3(1.0) * pow(max(dot(n, h), 0.0), 60.0) * 0.5;
  fragColor = vec4(Fogged(lit, vWorld), uTint.a);
}
)";

// One triangle over the whole screen, at the far end of the depth range (the sky sits behind
// everything; the upscale runs without the depth test).
const char* kScreenVertex = R"(out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.999, 1.0);
}
)";

// The screen triangle reaches past the view, but over the visible part vUv.y runs from 0 at the
// bottom edge to 1 at the top.
const char* kSkyFragment = R"(in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y)), 1.0); }
)";

// The scaled scene onto the window over the same screen triangle, the target sampled linearly.
// (A scaling framebuffer blit takes a slow path in the software rasteriser.)
const char* kUpscaleFragment = R"(in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// Tileable value noise with a few octaves: the "_Clouds" texture.
std::vector<uint8_t> CloudNoise(int size) {
  // The same lattice point always gives the same value from 0 to 1, so the clouds are alike on
  // every run. The arithmetic is unsigned because it is meant to overflow and wrap.
  auto hash = [](int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
  };
  std::vector<uint8_t> out(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = 0, amp = 0.55f, total = 0;
      // Four octaves of 4, 8, 16 and 32 cells, each at half the strength of the one before: 0.55,
      // 0.275, 0.1375 and 0.06875. They add up to 1.03125, and dividing by that total below keeps
      // the result within a byte.
      for (int o = 0, cells = 4; o < 4; ++o, cells *= 2, amp *= 0.5f) {
        float fx = static_cast<float>(x) * cells / size, fy = static_cast<float>(y) * cells / size;
        int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        float tx = fx - x0, ty = fy - y0;
        // Eases the blend so that its slope is zero at the lattice points; a straight blend would
        // show the cells' edges.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        // The remainder makes the noise tile: in the last cell x0 + 1 equals cells and wraps to
        // column 0, so the right edge meets the left. The offsets by o give each octave different
        // values.
        auto h = [&](int i, int j) { return hash((i % cells) + o * 1000, (j % cells) + o * 7000); };
        float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
        v += amp * ((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty);
        total += amp;
      }
      out[y * size + x] = static_cast<uint8_t>(std::lround(255.0f * v / total));
    }
  return out;
}

// GLSL joins the strings in order, so the prelude stands ahead of every source. Returns 0, which
// is never a valid shader, with the driver's log in error.
GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {kGlslPrelude, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LinkShaders(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; GL frees it once the program is gone.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    return 0;
  }
  return p;
}

// Needs a current GL context. Subdividing cuts large faces so that light, fog and cloud shadow,
// worked out only at the corners, still follow the surface across them.
GpuMesh::GpuMesh(const MeshData& data, bool subdivide, bool selectable) {
  std::vector<Vertex> cut =
      subdivide ? Subdivided(data.vertices, kLargeFace) : std::vector<Vertex>{};
  if (subdivide && !cut.empty()) {
    // Only the ground extent in x and z counts, not the height. The pieces are later drawn as
    // ranges of the index buffer, so they have to come from the same vertex list, in the same
    // order, that Indexed receives next.
    const Box box = BoxAround(cut.data(), cut.size());
    // A ground that reaches well out of a portrait view is drawn piece by piece.
    if (std::max(box.hi.x - box.lo.x, box.hi.z - box.lo.z) > 2 * kChunk)
      chunks_ = Chunked(cut, kChunk);
  }
  // Indexed: the software rasteriser then runs the vertex stage once per shared corner.
  IndexedMesh mesh = Indexed(subdivide ? cut : data.vertices);
  count_ = static_cast<int>(mesh.indices.size());
  const Sphere sphere = SphereAround(mesh.vertices.data(), mesh.vertices.size());
  center_ = sphere.center;
  radius_ = sphere.radius;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while vao_ is bound; the Draw
  // methods then bind only vao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  // Locations 0, 1 and 2 match aPos, aNormal and aColor in the plain vertex shader.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  // Select needs the full index list on the CPU side. A subdivided mesh never keeps one, so Select
  // does nothing on it.
  if (selectable && !subdivide) indices_ = std::move(mesh.indices);
}

// Each run is a first index and a count into the full list, so a selection replaces the previous
// one instead of narrowing it. Runs should cover whole triangles, in multiples of 3. Ends are
// clamped: with 300 indices, the run (290, 20) takes the last 10 and one starting at 300 is
// skipped. No runs at all leaves count_ at 0, and nothing is drawn.
void GpuMesh::Select(const std::vector<std::pair<uint32_t, uint32_t>>& runs) {
  if (indices_.empty()) return;
  std::vector<uint32_t> picked;
  for (auto [first, count] : runs) {
    if (first >= indices_.size()) continue;
    const auto end = std::min<size_t>(indices_.size(), size_t{first} + count);
    picked.insert(picked.end(), indices_.begin() + first,
                  indices_.begin() + static_cast<long>(end));
  }
  count_ = static_cast<int>(picked.size());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(picked.size() * sizeof(uint32_t)),
               picked.data(), GL_DYNAMIC_DRAW);
  glBindVertexArray(0);
}

// The source's GL names become 0, so its destructor deletes nothing. Its count_ stays as it was,
// so a moved-from mesh may be destroyed or assigned to, but not drawn.
GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)),
      vbo_(std::exchange(o.vbo_, 0)),
      ibo_(std::exchange(o.ibo_, 0)),
      count_(o.count_),
      center_(o.center_),
      radius_(o.radius_),
      chunks_(std::move(o.chunks_)),
      indices_(std::move(o.indices_)) {}

// Frees this mesh's own GL objects before taking over the others; the self check keeps an
// assignment to itself from deleting the names it is about to keep.
GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
  if (this != &o) {
    Release();
    vao_ = std::exchange(o.vao_, 0);
    vbo_ = std::exchange(o.vbo_, 0);
    ibo_ = std::exchange(o.ibo_, 0);
    count_ = o.count_;
    center_ = o.center_;
    radius_ = o.radius_;
    chunks_ = std::move(o.chunks_);
    indices_ = std::move(o.indices_);
  }
  return *this;
}

GpuMesh::~GpuMesh() {
  Release();
}

// The GL objects only: the members stay alive for a move to fill.
void GpuMesh::Release() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // Zeroed names make a second call do nothing.
  vao_ = vbo_ = ibo_ = 0;
}

// The caller must have set the program and its uniforms already.
void GpuMesh::Draw() const {
  if (!count_) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

// Takes the matrix from mesh space to clip space, because the pieces' spheres are tested in the
// mesh's own coordinates. A mesh without pieces is drawn whole, with no view test here.
void GpuMesh::Draw(const glm::mat4& clipFromMesh) const {
  if (chunks_.empty()) {
    Draw();
    return;
  }
  glBindVertexArray(vao_);
  // Neighbouring pieces in view go as one draw.
  uint32_t first = 0, count = 0;
  // With an index buffer bound, GL reads the pointer as a byte offset: a run starting at index 300
  // begins at byte 1200.
  auto flush = [&] {
    if (count)
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    count = 0;
  };
  // Merging relies on the pieces following one another in the index buffer. For pieces (0, 30),
  // (30, 60) and (90, 30) all in view, one draw covers 120 indices; with the middle one out of
  // view, there are two draws, of 30 from 0 and 30 from 90.
  for (const Chunk& c : chunks_) {
    if (OutOfView(clipFromMesh, c.center, c.radius)) {
      flush();
      continue;
    }
    if (!count) first = c.first;
    count += c.count;
  }
  // Draws the run that reaches the last piece, if there is one.
  flush();
}

// A uniform the shader lacks, such as uTime in the plain program, gets location -1, which GL
// ignores when it is set. That lets BeginFrame treat both programs alike.
bool Renderer::LinkProgram(Program& p, const char* vs, const char* fs, std::string& error) {
  p.id = LinkShaders(vs, fs, error);
  if (!p.id) return false;
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.viewProj = at("uViewProj");
  p.model = at("uModel");
  p.tint = at("uTint");
  p.camera = at("uCamera");
  p.fog = at("uFog");
  p.fogColor = at("uFogColor");
  p.light = at("uLight");
  p.cloudsST = at("uCloudsST");
  p.waterMid = at("uWaterMid");
  p.waterDeep = at("uWaterDeep");
  p.time = at("uTime");
  p.clouds = at("uClouds");
  return true;
}

// Must succeed before the first frame; it stops at the first program that fails, with the reason
// in error. The shared light code joins the vertex stage for plain objects and the fragment stage
// for water.
bool Renderer::Init(std::string& error) {
  const std::string lit = kSceneLight;
  if (!LinkProgram(plain_, (lit + kPlainVertex).c_str(), kPlainFragment, error)) return false;
  if (!LinkProgram(water_, kWaterVertex, (lit + kWaterFragment).c_str(), error)) return false;
  skyProgram_ = LinkShaders(kScreenVertex, kSkyFragment, error);
  if (!skyProgram_) return false;
  upscaleProgram_ = LinkShaders(kScreenVertex, kUpscaleFragment, error);
  if (!upscaleProgram_) return false;
  glUseProgram(upscaleProgram_);
  // A program keeps its uniform values, so the unit is set just once. Unit 1 leaves the clouds
  // bound on unit 0.
  glUniform1i(glGetUniformLocation(upscaleProgram_, "uScene"), 1);
  uSkyTop_ = glGetUniformLocation(skyProgram_, "uTop");
  uSkyBottom_ = glGetUniformLocation(skyProgram_, "uBottom");

  const int size = 128;
  auto noise = CloudNoise(size);
  glGenTextures(1, &cloudTexture_);
  glBindTexture(GL_TEXTURE_2D, cloudTexture_);
  // The noise rows are packed single bytes, so an alignment of 1 holds for any size, not just
  // multiples of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
  // The default minifying filter wants mipmaps, and this texture has none.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Holds no attributes, as the screen triangle is built from gl_VertexID, but a core profile
  // still needs a vertex array bound to draw.
  glGenVertexArrays(1, &skyVao_);
  return true;
}

// The framebuffer exists exactly when the target has its own depth buffer, so fbo_ stands for the
// present kind in this comparison. An unchanged size and kind costs nothing.
void Renderer::ResizeTarget(int width, int height, bool depth) {
  if (colorTex_ && width == targetW_ && height == targetH_ && (fbo_ != 0) == depth) return;
  if (!colorTex_) glGenTextures(1, &colorTex_);
  targetW_ = width;
  targetH_ = height;
  glBindTexture(GL_TEXTURE_2D, colorTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps linear sampling at one border of the window from mixing in the opposite one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The texture is then only a destination for copies. An fbo_ of 0 also tells BeginFrame and
  // EndScene that the scene is drawn in the window's corner.
  if (!depth) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    fbo_ = depthRb_ = 0;
    return;
  }
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &depthRb_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Compares against the last scene program used; current_ is null after the sky or the upscale,
// which forces a fresh bind.
void Renderer::Use(const Program& p) {
  if (current_ == &p) return;
  glUseProgram(p.id);
  current_ = &p;
}

void Renderer::DrawSky(const FrameSettings& frame) {
  // Last, behind everything: only the pixels no object covered run the sky shader.
  glEnable(GL_DEPTH_TEST);
  // The screen triangle's 0.999 becomes a depth of 0.9995 in the default range, just under the
  // cleared 1.0, so the sky passes where nothing was drawn and fails behind nearer objects.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  blending_ = false;
  glUseProgram(skyProgram_);
  current_ = nullptr;
  glm::vec3 top(0.38f, 0.62f, 0.90f);
  glUniform3fv(uSkyTop_, 1, glm::value_ptr(top));
  // The sky's lower colour is the fog's, so fully fogged ground blends into it.
  glUniform3fv(uSkyBottom_, 1, glm::value_ptr(frame.fogColor));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Sets up all the state the later calls rely on. The scale is held between 0.25 and 1; at 0.5 a
// 540x960 window gets a 270x480 scene, and neither side falls below one pixel.
void Renderer::BeginFrame(int width, int height, const FrameSettings& frame, const ShaderGlobals& g,
                          float scale) {
  drawCalls_ = 0;
  windowW_ = width;
  windowH_ = height;
  scale = std::clamp(scale, 0.25f, 1.0f);
  // A window with a depth buffer takes the scene itself: at full size that is all; a smaller
  // scene goes into its corner and is copied out to be scaled up, so it needs only a colour
  // texture. Without one, the scene goes into a target with a depth buffer of its own.
  direct_ = windowDepth_ && scale >= 0.999f;
  sceneW_ = direct_ ? width : std::max(1, static_cast<int>(std::lround(width * scale)));
  sceneH_ = direct_ ? height : std::max(1, static_cast<int>(std::lround(height * scale)));
  if (!direct_) ResizeTarget(sceneW_, sceneH_, !windowDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_ && !direct_ ? fbo_ : 0);
  glViewport(0, 0, sceneW_, sceneH_);
  // Clearing depth obeys the depth mask, so writes must be on first.
  glDepthMask(GL_TRUE);
  glClearColor(frame.fogColor.r, frame.fogColor.g, frame.fogColor.b, 1.0f);
  // A clear ignores the viewport but honours the scissor, which confines it to the scene's area.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, sceneW_, sceneH_);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (cull_)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  blending_ = false;
  const glm::mat4 vp = frame.projection * frame.view;
  viewProj_ = vp;
  // Uniforms belong to a program, so each one gets its own copy of the frame's values.
  for (const Program* p : {&plain_, &water_}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(p->camera, 1, glm::value_ptr(frame.cameraPosition));
    glUniform2f(p->fog, frame.fogStart, frame.fogEnd);
    glUniform3fv(p->fogColor, 1, glm::value_ptr(frame.fogColor));
    glUniform3fv(p->light, 1, glm::value_ptr(frame.lightDirection));
    glUniform4fv(p->cloudsST, 1, glm::value_ptr(g.cloudsST));
    glUniform3fv(p->waterMid, 1, glm::value_ptr(g.waterMid));
    glUniform3fv(p->waterDeep, 1, glm::value_ptr(g.waterDeep));
    glUniform1f(p->time, g.time);
    glUniform1i(p->clouds, 0);
  }
  // The loop above leaves the water program bound, so this must name the last one in its list.
  current_ = &water_;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cloudTexture_);
}

// An alpha below 1 turns blending on, but depth is still written, so what should show through a
// translucent object has to be drawn before it. The count is of calls to this method: a mesh in
// pieces may issue several GL draws, or none.
void Renderer::Draw(const GpuMesh& mesh, const glm::mat4& model, glm::vec4 tint, Surface surface) {
  const bool blend = tint.a < 1.0f;
  if (blend != blending_) {
    if (blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    blending_ = blend;
  }
  const Program& p = surface == Surface::Water ? water_ : plain_;
  Use(p);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4fv(p.tint, 1, glm::value_ptr(tint));
  mesh.Draw(viewProj_ * model);
  ++drawCalls_;
}

// Ends with the window's framebuffer bound at full viewport, whichever way the scene was drawn.
// Face culling goes off first, for whatever is drawn over the scene.
void Renderer::EndScene() {
  glDisable(GL_CULL_FACE);
  if (direct_) return;
  if (!fbo_) {  // drawn in the window's corner: out into the texture
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    // Reads the window's lower left corner, still bound since BeginFrame, before the upscale
    // paints over it.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, sceneW_, sceneH_);
  } else if (sceneW_ == windowW_ && sceneH_ == windowH_) {
    // Same size: a plain copy, which drivers do without a shader.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, windowW_, windowH_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowW_, windowH_);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowW_, windowH_);
  // The triangle must cover the whole window, whatever depth the scene left in its corner.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  blending_ = false;
  glUseProgram(upscaleProgram_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, colorTex_);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  current_ = nullptr;
  // Back to unit 0, where texture binds elsewhere, such as those in ResizeTarget, are expected to
  // land.
  glActiveTexture(GL_TEXTURE0);
  glDepthMask(GL_TRUE);
}

// Paints the window itself, not the scene's target. The depth mask goes on first, or the depth
// buffer would keep its old contents.
void Renderer::Clear(int width, int height, glm::vec3 color) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Reads the window's back buffer, so it belongs after EndScene and before the buffers are swapped.
// Returns packed RGB rows, top row first.
std::vector<uint8_t> Renderer::ReadPixels(int width, int height) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
  // Rows are packed at 3 bytes a pixel: a width of 541 makes 1623 bytes, which the default
  // alignment of 4 would pad to 1624 and so overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  std::vector<uint8_t> flipped(rows.size());
  const size_t stride = static_cast<size_t>(width) * 3;
  // GL delivers the bottom row first, so output row 0 is taken from row height - 1.
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.begin() + static_cast<long>((height - 1 - y) * stride), stride,
                flipped.begin() + static_cast<long>(y * stride));
  return flipped;
}

}  // namespace korvanne::render
