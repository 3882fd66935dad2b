#pragma once
// What the scene and the interface draw in a frame: triangles sent and fragments that reach the
// target. The bench reports them after its timed frames, where the queries cannot weigh on the
// times, so a slow frame can be told from a busy one.
#include "Gl.h"

namespace korvanne::render {

#ifdef __EMSCRIPTEN__
// WebGL2 counts neither primitives nor samples; the benches run on the desktop.
class PassCounts {
 public:
  enum Pass { kScene = 0, kInterface = 1 };
  void Begin(Pass) {}
  void End(Pass) {}
  double Triangles(Pass) const { return 0.0; }
  double Samples(Pass) const { return 0.0; }
};
#else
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
#endif

}  // namespace korvanne::render
