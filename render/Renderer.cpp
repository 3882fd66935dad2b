#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

namespace korvanne::render {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(uModel) * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
uniform vec4 uTint;
uniform vec3 uCamera;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform vec3 uLight;
uniform vec4 uCloudsST;
uniform vec3 uWaterMid;
uniform vec3 uWaterDeep;
uniform int uSurface;
uniform float uTime;
uniform sampler2D uClouds;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 l = normalize(-uLight);
  vec3 base = vColor * uTint.rgb;
  if (uSurface == 1) {
    // Water: deep in the troughs, lighter on the ripples.
    float r = sin(vWorld.x * 0.9 + uTime * 1.3) * sin(vWorld.z * 0.7 - uTime * 1.1);
    base = mix(uWaterDeep, uWaterMid, 0.55 + 0.35 * r);
    n = normalize(vec3(0.08 * r, 1.0, 0.05 * r));
  }
  float diffuse = max(dot(n, l), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 ambient = mix(vec3(0.30, 0.27, 0.25), vec3(0.46, 0.52, 0.60), sky);
  float cloud = texture(uClouds, vWorld.xz * uCloudsST.xy + uCloudsST.zw).r;
  float shadow = 1.0 - 0.28 * smoothstep(0.52, 0.72, cloud);
  vec3 lit = base * (ambient + vec3(1.0, 0.94, 0.82) * diffuse * 0.72 * shadow);
  if (uSurface == 1) {
    vec3 v = normalize(uCamera - vWorld);
    vec3 h = normalize(l + v);
    lit += vec3(1.0) * pow(max(dot(n, h), 0.0), 60.0) * 0.5;
  }
  float d = distance(uCamera, vWorld);
  float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog), uTint.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y)), 1.0); }
)";

GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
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

GLuint Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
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

// Tileable value noise with a few octaves: the "_Clouds" texture.
std::vector<uint8_t> CloudNoise(int size) {
  auto hash = [](int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
  };
  std::vector<uint8_t> out(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = 0, amp = 0.55f, total = 0;
      for (int o = 0, cells = 4; o < 4; ++o, cells *= 2, amp *= 0.5f) {
        float fx = static_cast<float>(x) * cells / size, fy = static_cast<float>(y) * cells / size;
        int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        float tx = fx - x0, ty = fy - y0;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto h = [&](int i, int j) { return hash((i % cells) + o * 1000, (j % cells) + o * 7000); };
        float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
        v += amp * ((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty);
        total += amp;
      }
      out[y * size + x] = static_cast<uint8_t>(std::lround(255.0f * v / total));
    }
  return out;
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : count_(static_cast<int>(data.vertices.size())) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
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
}

GpuMesh::GpuMesh(GpuMesh&& o) noexcept
    : vao_(std::exchange(o.vao_, 0)), vbo_(std::exchange(o.vbo_, 0)), count_(o.count_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
  if (this != &o) {
    this->~GpuMesh();
    vao_ = std::exchange(o.vao_, 0);
    vbo_ = std::exchange(o.vbo_, 0);
    count_ = o.count_;
  }
  return *this;
}

GpuMesh::~GpuMesh() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = 0;
}

void GpuMesh::Draw() const {
  if (!count_) return;
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, count_);
}

bool Renderer::Init(std::string& error) {
  program_ = Link(kVertex, kFragment, error);
  if (!program_) return false;
  skyProgram_ = Link(kSkyVertex, kSkyFragment, error);
  if (!skyProgram_) return false;
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uModel_ = glGetUniformLocation(program_, "uModel");
  uTint_ = glGetUniformLocation(program_, "uTint");
  uCamera_ = glGetUniformLocation(program_, "uCamera");
  uFog_ = glGetUniformLocation(program_, "uFog");
  uFogColor_ = glGetUniformLocation(program_, "uFogColor");
  uLight_ = glGetUniformLocation(program_, "uLight");
  uCloudsST_ = glGetUniformLocation(program_, "uCloudsST");
  uWaterMid_ = glGetUniformLocation(program_, "uWaterMid");
  uWaterDeep_ = glGetUniformLocation(program_, "uWaterDeep");
  uSurface_ = glGetUniformLocation(program_, "uSurface");
  uTime_ = glGetUniformLocation(program_, "uTime");
  uClouds_ = glGetUniformLocation(program_, "uClouds");
  uSkyTop_ = glGetUniformLocation(skyProgram_, "uTop");
  uSkyBottom_ = glGetUniformLocation(skyProgram_, "uBottom");

  const int size = 128;
  auto noise = CloudNoise(size);
  glGenTextures(1, &cloudTexture_);
  glBindTexture(GL_TEXTURE_2D, cloudTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenVertexArrays(1, &skyVao_);
  return true;
}

void Renderer::DrawSky(int width, int height, const FrameSettings& frame) {
  // Last, behind everything: only the pixels no object covered run the sky shader.
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  glm::vec3 top(0.38f, 0.62f, 0.90f);
  glUniform3fv(uSkyTop_, 1, glm::value_ptr(top));
  glUniform3fv(uSkyBottom_, 1, glm::value_ptr(frame.fogColor));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void Renderer::BeginFrame(int width, int height, const FrameSettings& frame,
                          const ShaderGlobals& g) {
  drawCalls_ = 0;
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(frame.fogColor.r, frame.fogColor.g, frame.fogColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glm::mat4 vp = frame.projection * frame.view;
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(uCamera_, 1, glm::value_ptr(frame.cameraPosition));
  glUniform2f(uFog_, frame.fogStart, frame.fogEnd);
  glUniform3fv(uFogColor_, 1, glm::value_ptr(frame.fogColor));
  glUniform3fv(uLight_, 1, glm::value_ptr(frame.lightDirection));
  glUniform4fv(uCloudsST_, 1, glm::value_ptr(g.cloudsST));
  glUniform3fv(uWaterMid_, 1, glm::value_ptr(g.waterMid));
  glUniform3fv(uWaterDeep_, 1, glm::value_ptr(g.waterDeep));
  glUniform1f(uTime_, g.time);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cloudTexture_);
  glUniform1i(uClouds_, 0);
}

void Renderer::Draw(const GpuMesh& mesh, const glm::mat4& model, glm::vec4 tint, int surface) {
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4fv(uTint_, 1, glm::value_ptr(tint));
  glUniform1i(uSurface_, surface);
  mesh.Draw();
  ++drawCalls_;
}

std::vector<uint8_t> Renderer::ReadPixels(int width, int height) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  std::vector<uint8_t> flipped(rows.size());
  const size_t stride = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.begin() + static_cast<long>((height - 1 - y) * stride), stride,
                flipped.begin() + static_cast<long>(y * stride));
  return flipped;
}

}  // namespace korvanne::render
