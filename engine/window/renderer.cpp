#include "engine/window/renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/effects/effects.h"
#include "engine/effects/render_look.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprites.h"
#include "engine/ui/toggle.h"
#include "engine/window/font.h"
#include "engine/window/gl.h"
#include "engine/window/painter.h"

namespace engine::window {

namespace {

constexpr Color kSky{0.55f, 0.72f, 0.88f, 1};
constexpr Color kBars{0.04f, 0.04f, 0.05f, 1};
// Barriers are drawn as sand-bag walls this tall (metres) unless their look says otherwise: low
// enough that the field behind stays in view over them.
constexpr float kLowWallHeight = 0.9f;
constexpr Color kSand{0.78f, 0.69f, 0.5f, 1};
// Sprites closer than this to the camera (a muzzle flash) keep clear of the aim point: fully clear
// within the inner share of the screen's height from it, fully drawn beyond the outer.
constexpr float kNearAimDistance = 4.0f;
// The widest a health bar out in the world is drawn, as a share of the screen's height.
constexpr float kWorldBarMaxShare = 0.07f;
// The least a spark is drawn across, as a share of the screen's height.
constexpr float kMinSparkShare = 0.009f;
constexpr float kAimClearInner = 0.035f, kAimClearOuter = 0.09f;

// Shapes are drawn instanced: one draw per mesh and pass, each instance with its own placement,
// colour and lighting switch. Lines use the same program with constant instance attributes.
const char* kShapeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iLit;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out float vLit;
void main() {
  vNormal = mat3(iModel) * aNormal;
  vColor = iColor;
  vLit = iLit;
  gl_Position = uViewProjection * iModel * vec4(aPos, 1.0);
})";

const char* kShapeFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vLit;
uniform vec3 uSun;
out vec4 oColor;
void main() {
  float light = 1.0;
  if (vLit > 0.5) {
    float n = length(vNormal) > 0.0 ? max(dot(normalize(vNormal), uSun), 0.0) : 0.0;
    light = 0.45 + 0.55 * n;
  }
  oColor = vec4(vColor.rgb * light, vColor.a);
})";

const char* kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kCanvasFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
  oColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
})";

// Particles: camera-facing quads, each corner with its place in the sprite (-1..1), drawn as soft
// round blobs, premultiplied: fire adds its light (alpha 0), smoke covers what is behind. Sprites
// near the camera (a muzzle flash) fade out round the aim point, so firing never hides the target.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aFlags;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out vec2 vFlags;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vFlags = aFlags;
  gl_Position = uViewProjection * vec4(aPos, 1.0);
})";

const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec2 vFlags;
uniform vec2 uAim;
uniform vec2 uAimClear;
out vec4 oColor;
void main() {
  float d = length(vCorner);
  if (d >= 1.0) discard;
  float a = vColor.a * (1.0 - d * d) * (1.0 - d * d);
  float keep = smoothstep(uAimClear.x, uAimClear.y, distance(gl_FragCoord.xy, uAim));
  a *= mix(1.0, keep, vFlags.y);
  oColor = vec4(vColor.rgb * a, vFlags.x > 0.5 ? 0.0 : a);
})";

struct ParticleVertex {
  float x, y, z, u, v, r, g, b, a, additive, nearAim;
};

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("Window shader does not compile: ") + log);
  }
  return s;
}

GLuint Link(const char* vertex, const char* fragment) {
  GLuint p = glCreateProgram();
  GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("Window shaders do not link: ") + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

struct Instance {
  Mat4 model;
  Color color;
  float lit;
};

struct Mesh {
  GLuint vao = 0, vbo = 0, ebo = 0, instances = 0;
  GLsizei count = 0;
};

// Position and normal, interleaved.
Mesh Upload(const std::vector<float>& vertices, const std::vector<unsigned>& indices) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glGenBuffers(1, &m.instances);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  const auto stride = GLsizei(sizeof(Instance));
  for (int column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(GLuint(2 + column));
    glVertexAttribPointer(GLuint(2 + column), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Instance, model) + column * sizeof(Vec4)));
    glVertexAttribDivisor(GLuint(2 + column), 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, color)));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, lit)));
  glVertexAttribDivisor(7, 1);
  m.count = GLsizei(indices.size());
  glBindVertexArray(0);
  return m;
}

// A unit cube centred on the origin (edges 1 long).
Mesh MakeCube() {
  std::vector<float> v;
  std::vector<unsigned> idx;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    const Vec3 a = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 b = math::Cross(n, a);
    const unsigned base = unsigned(v.size() / 6);
    for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      const Vec3 p = (n + a * c.x + b * c.y) * 0.5f;
      v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return Upload(v, idx);
}

// A sphere of radius 0.5.
Mesh MakeSphere(int rings, int segments) {
  std::vector<float> v;
  std::vector<unsigned> idx;
  for (int r = 0; r <= rings; ++r) {
    const float phi = math::kPi * float(r) / float(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * math::kPi * float(s) / float(segments);
      const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      v.insert(v.end(), {n.x * 0.5f, n.y * 0.5f, n.z * 0.5f, n.x, n.y, n.z});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const unsigned a = unsigned(r * (segments + 1) + s), b = a + unsigned(segments + 1);
      idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return Upload(v, idx);
}

// An open cylinder of radius 0.5 and height 1 along y, centred on the origin.
Mesh MakeCylinder(int segments) {
  std::vector<float> v;
  std::vector<unsigned> idx;
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2 * math::kPi * float(s) / float(segments);
    const float x = std::cos(theta), z = std::sin(theta);
    v.insert(v.end(), {x * 0.5f, -0.5f, z * 0.5f, x, 0, z, x * 0.5f, 0.5f, z * 0.5f, x, 0, z});
  }
  for (int s = 0; s < segments; ++s) {
    const unsigned a = unsigned(2 * s);
    idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  return Upload(v, idx);
}

bool Contains(std::string_view haystack, std::string_view needle) {
  if (needle.size() > haystack.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() &&
           std::tolower(static_cast<unsigned char>(haystack[i + k])) == static_cast<unsigned char>(needle[k]))
      ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

// Colours a material may name outright.
const std::pair<const char*, Color> kNamedColors[] = {
    {"red", {0.85f, 0.15f, 0.12f, 1}},   {"green", {0.2f, 0.7f, 0.25f, 1}},
    {"blue", {0.2f, 0.4f, 0.95f, 1}},    {"yellow", {0.98f, 0.85f, 0.2f, 1}},
    {"orange", {1, 0.55f, 0.15f, 1}},    {"white", {0.95f, 0.95f, 0.95f, 1}},
    {"black", {0.12f, 0.12f, 0.12f, 1}}, {"grey", {0.55f, 0.55f, 0.58f, 1}},
    {"gray", {0.55f, 0.55f, 0.58f, 1}},
};

// Kinds by the words in their names: the first that matches wins, so an enemy's bullet is a bullet
// and a shielded enemy an enemy.
const std::pair<const char*, Color> kKindColors[] = {
    {"effect", {1.0f, 0.55f, 0.15f, 1}},    {"explo", {1.0f, 0.55f, 0.15f, 1}},
    {"smoke", {0.7f, 0.7f, 0.7f, 1}},       {"bullet", {1.0f, 0.85f, 0.2f, 1}},
    {"projectile", {1.0f, 0.85f, 0.2f, 1}}, {"grenade", {1.0f, 0.85f, 0.2f, 1}},
    {"rocket", {1.0f, 0.85f, 0.2f, 1}},     {"missile", {1.0f, 0.85f, 0.2f, 1}},
    {"enemy", {0.85f, 0.15f, 0.12f, 1}},    {"boss", {0.85f, 0.15f, 0.12f, 1}},
    {"troop", {0.2f, 0.75f, 0.85f, 1}},     {"gun", {0.24f, 0.26f, 0.3f, 1}},
    {"player", {0.25f, 0.31f, 0.2f, 1}},    {"barrier", {0.3f, 0.9f, 0.55f, 1}},
    {"barricade", {0.3f, 0.9f, 0.55f, 1}},  {"ground", {0.45f, 0.52f, 0.36f, 1}},
    {"floor", {0.45f, 0.52f, 0.36f, 1}},    {"terrain", {0.45f, 0.52f, 0.36f, 1}},
    {"wall", {0.62f, 0.6f, 0.56f, 1}},      {"building", {0.62f, 0.6f, 0.56f, 1}},
    {"rock", {0.5f, 0.46f, 0.42f, 1}},      {"loot", {1.0f, 0.9f, 0.35f, 1}},
};

bool MatchKind(std::string_view word, Color& out) {
  if (word.empty()) return false;
  for (const auto& [k, c] : kKindColors)
    if (Contains(word, k)) {
      out = c;
      return true;
    }
  return false;
}

float Alpha(const SceneObject& object) {
  float a = 1;
  for (const SceneObject* o = &object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled())
        a *= std::clamp(g->alpha, 0.0f, 1.0f);
  return a;
}

// Whether the object is a mesh part of a thing that its colliders already draw: a collider on its
// parent or grandparent (templates put a model object between the body and its meshes).
bool ShapedByColliderAbove(const SceneObject& object) {
  const SceneObject* above = object.Parent();
  for (int level = 0; above && level < 2; ++level, above = above->Parent())
    if (above->GetComponent<Collider>()) return true;
  return false;
}

// A widget under a thing in the world (an enemy's health bar) belongs to that thing, not to the
// screen's canvas: its position is in metres, not pixels.
bool InTheWorld(const SceneObject& widget) {
  for (const SceneObject* o = widget.Parent(); o; o = o->Parent())
    if (o->GetComponent<Collider>() || o->GetComponent<Renderer>()) return true;
  return false;
}

Mat4 Projection(const Camera& cam) {
  // The camera looks along +z, x right and y up; depth runs from the near plane (-1) to the far (+1).
  const float f = 1.0f / std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDegToRad);
  const float n = std::max(cam.nearClipPlane, 0.01f), far = std::max(cam.farClipPlane, n + 0.1f);
  Mat4 p(0.0f);
  p[0][0] = f / cam.Aspect();
  p[1][1] = f;
  p[2][2] = (far + n) / (far - n);
  p[2][3] = 1;
  p[3][2] = -2 * far * n / (far - n);
  return p;
}

}  // namespace

struct SceneRenderer::Gl {
  GLuint shapeProgram = 0, canvasProgram = 0, particleProgram = 0;
  GLint uViewProjection = -1, uSun = -1, uScreen = -1, uAtlas = -1;
  GLint uParticleViewProjection = -1, uAim = -1, uAimClear = -1;
  GLuint particleVao = 0, particleVbo = 0;
  std::vector<ParticleVertex> particles;
  // Small far spheres (bullets, distant heads) take the coarse sphere: the software rasteriser
  // shades every vertex on the main thread.
  // Sand bags take a sphere between the two: many of them stand close, filling the foot of the view.
  enum MeshKind { kCube, kSphere, kCoarseSphere, kBagSphere, kCylinder, kMeshes };
  Mesh meshes[kMeshes];
  // A mirrored placement (negative scale) turns its faces' winding round: drawn apart with the
  // other winding in front.
  std::vector<Instance> opaque[kMeshes], blended[kMeshes], mirrored[kMeshes];
  GLuint lineVao = 0, lineVbo = 0;
  GLuint canvasVao = 0, canvasVbo = 0, atlas = 0;
  Font font;
  std::vector<CanvasVertex> canvas;
  Painter paint{canvas};
  std::vector<float> lines;
  std::vector<Font::Quad> glyphs;
  Mat4 viewProjection{1};
  Vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0};

  void Shape(MeshKind mesh, const Mat4& model, const Color& c, bool lit = true) {
    const bool flipped = glm::determinant(glm::mat3(model)) < 0;
    (c.a < 0.999f ? blended : flipped ? mirrored : opaque)[mesh].push_back({model, c, lit ? 1.0f : 0.0f});
  }
  // Draws one pass's instances, mesh by mesh, and empties the lists.
  void Flush(std::vector<Instance> (&lists)[kMeshes]) {
    for (int k = 0; k < kMeshes; ++k) {
      if (lists[k].empty()) continue;
      const Mesh& m = meshes[k];
      glBindVertexArray(m.vao);
      glBindBuffer(GL_ARRAY_BUFFER, m.instances);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lists[k].size() * sizeof(Instance)), lists[k].data(),
                   GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, GLsizei(lists[k].size()));
      lists[k].clear();
    }
  }

  void Rect(Vec2 min, Vec2 max, const Color& c, Vec2 uvMin, Vec2 uvMax) {
    if (c.a <= 0.001f || max.x <= min.x || max.y <= min.y) return;
    const CanvasVertex a{min.x, min.y, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a};
    const CanvasVertex b{max.x, min.y, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a};
    const CanvasVertex d{max.x, max.y, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a};
    const CanvasVertex e{min.x, max.y, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a};
    canvas.insert(canvas.end(), {a, b, d, a, d, e});
  }
  void Solid(Vec2 min, Vec2 max, const Color& c) { Rect(min, max, c, font.SolidUv(), font.SolidUv()); }
};

SceneRenderer::SceneRenderer() : gl_(std::make_unique<Gl>()) {}

SceneRenderer::~SceneRenderer() {
  Gl& g = *gl_;
  for (Mesh& m : g.meshes) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteBuffers(1, &m.instances);
    glDeleteVertexArrays(1, &m.vao);
  }
  glDeleteBuffers(1, &g.lineVbo);
  glDeleteVertexArrays(1, &g.lineVao);
  glDeleteBuffers(1, &g.particleVbo);
  glDeleteVertexArrays(1, &g.particleVao);
  glDeleteProgram(g.particleProgram);
  glDeleteBuffers(1, &g.canvasVbo);
  glDeleteVertexArrays(1, &g.canvasVao);
  glDeleteTextures(1, &g.atlas);
  glDeleteProgram(g.shapeProgram);
  glDeleteProgram(g.canvasProgram);
}

bool SceneRenderer::Init() {
  Gl& g = *gl_;
  g.shapeProgram = Link(kShapeVertex, kShapeFragment);
  g.canvasProgram = Link(kCanvasVertex, kCanvasFragment);
  g.particleProgram = Link(kParticleVertex, kParticleFragment);
  if (!g.shapeProgram || !g.canvasProgram || !g.particleProgram) return false;
  g.uParticleViewProjection = glGetUniformLocation(g.particleProgram, "uViewProjection");
  g.uAim = glGetUniformLocation(g.particleProgram, "uAim");
  g.uAimClear = glGetUniformLocation(g.particleProgram, "uAimClear");
  g.uViewProjection = glGetUniformLocation(g.shapeProgram, "uViewProjection");
  g.uSun = glGetUniformLocation(g.shapeProgram, "uSun");
  g.uScreen = glGetUniformLocation(g.canvasProgram, "uScreen");
  g.uAtlas = glGetUniformLocation(g.canvasProgram, "uAtlas");
  g.meshes[Gl::kCube] = MakeCube();
  g.meshes[Gl::kSphere] = MakeSphere(10, 16);
  g.meshes[Gl::kCoarseSphere] = MakeSphere(5, 8);
  g.meshes[Gl::kBagSphere] = MakeSphere(6, 12);
  g.meshes[Gl::kCylinder] = MakeCylinder(16);

  glGenVertexArrays(1, &g.lineVao);
  glBindVertexArray(g.lineVao);
  glGenBuffers(1, &g.lineVbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

  glGenVertexArrays(1, &g.particleVao);
  glBindVertexArray(g.particleVao);
  glGenBuffers(1, &g.particleVbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
  {
    const auto stride = GLsizei(sizeof(ParticleVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, additive)));
  }

  glGenVertexArrays(1, &g.canvasVao);
  glBindVertexArray(g.canvasVao);
  glGenBuffers(1, &g.canvasVbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.canvasVbo);
  const auto stride = GLsizei(sizeof(CanvasVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  // Without the font the atlas is still made: its solid rows draw every rectangle.
  g.font.Load(Font::DefaultPath());
  std::vector<std::uint8_t> solid;
  const std::vector<std::uint8_t>* pixels = &g.font.Atlas();
  if (!g.font.Loaded()) {
    solid.assign(std::size_t(g.font.AtlasWidth()) * g.font.AtlasHeight(), 255);
    pixels = &solid;
  }
  glGenTextures(1, &g.atlas);
  glBindTexture(GL_TEXTURE_2D, g.atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, g.font.AtlasWidth(), g.font.AtlasHeight(), 0, GL_RED,
               GL_UNSIGNED_BYTE, pixels->data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  g.paint.SetSolidUv(g.font.SolidUv());
  return true;
}

Color SceneRenderer::ColorOf(const SceneObject& object) {
  Color c;
  if (auto* r = object.GetComponent<Renderer>()) {
    for (const std::string& m : r->materialNames) {
      for (const auto& [name, named] : kNamedColors)
        if (Contains(m, name)) return named;
      if (MatchKind(m, c)) return c;
    }
  }
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (MatchKind(o->Name(), c)) return c;
    for (const auto& comp : o->Components())
      if (MatchKind(comp->TypeName(), c)) return c;
    // Tags come last: things the enemies shoot at share the player's tag.
    if (MatchKind(o->Tag(), c)) return c;
  }
  // Unnamed things: level geometry stands still, anything with a body moves.
  const bool moving = object.GetComponentInParent<Rigidbody>() != nullptr;
  return moving ? Color{0.78f, 0.72f, 0.6f, 1} : Color{0.58f, 0.58f, 0.6f, 1};
}

const Color& SceneRenderer::CachedColor(const SceneObject& object) {
  auto [it, added] = colors_.try_emplace(object.Id().Key());
  if (added) it->second = ColorOf(object);
  return it->second;
}

void SceneRenderer::Draw(World& world, const Viewport& viewport, int drawableWidth, int drawableHeight,
                         const Viewport& band) {
  stats_ = {};
  ++frame_;
  const int scene = world.ActiveScene().BuildIndex();
  if (scene != colorsScene_ || colors_.size() > 20000) {
    colors_.clear();
    colorsScene_ = scene;
  }
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kBars.r, kBars.g, kBars.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  glClearColor(kSky.r, kSky.g, kSky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawWorld(world, viewport);
  DrawCanvas(world, viewport);
  DrawBanner(world, band);
  glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::DrawWorld(World& world, const Viewport& viewport) {
  Camera* cam = Camera::Main();
  if (!cam) return;
  Gl& g = *gl_;
  const Transform& ct = cam->transform();
  const Quat camRot = ct.Rotation();
  const Mat4 view = glm::inverse(math::TRS(ct.Position(), camRot, Vec3(1)));
  g.viewProjection = Projection(*cam) * view;
  g.cameraRight = camRot * math::kRight;
  g.cameraUp = camRot * math::kUp;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Back faces are culled, as the phone does: from inside a shape (the player's own body around
  // the camera) nothing of it shows.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glUseProgram(g.shapeProgram);
  glUniformMatrix4fv(g.uViewProjection, 1, GL_FALSE, &g.viewProjection[0][0]);
  const Vec3 sun = math::Normalized(Vec3(0.35f, 0.85f, -0.4f));
  glUniform3f(g.uSun, sun.x, sun.y, sun.z);

  struct Pending {
    const Collider* collider;
    const SceneObject* object;
  };
  std::vector<Pending> triggers;
  std::vector<const ParticleSystem*> particles;
  const double now = world.time().time;
  g.lines.clear();

  const Vec3 eye = ct.Position();
  const float pixelsPerRadian = Camera::ScreenSize().y / std::max(cam->fieldOfView * math::kDegToRad, 0.01f);
  auto sphereFor = [&](const Mat4& at, float radius) {
    const float distance = std::max(math::Distance(Vec3(at[3]), eye), 0.01f);
    return radius / distance * pixelsPerRadian < 24 ? Gl::kCoarseSphere : Gl::kSphere;
  };
  auto drawCollider = [&](const Collider& c, const Mat4& m, Color color) {
    const Mat4 at = glm::translate(m, c.center);
    switch (c.ShapeKind()) {
      case Collider::Shape::Box:
        g.Shape(Gl::kCube, glm::scale(at, static_cast<const BoxCollider&>(c).size.get()), color);
        break;
      case Collider::Shape::Sphere: {
        const float radius = static_cast<const SphereCollider&>(c).radius;
        g.Shape(sphereFor(at, radius), glm::scale(at, Vec3(2 * radius)), color);
        break;
      }
      case Collider::Shape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        const float r = std::max(cap.radius.get(), 0.0f), body = std::max(cap.height - 2 * r, 0.0f);
        if (body > 0) g.Shape(Gl::kCylinder, glm::scale(at, Vec3(2 * r, body, 2 * r)), color);
        for (float end : {-0.5f, 0.5f}) {
          const Mat4 cap = glm::translate(at, Vec3(0, end * body, 0));
          g.Shape(sphereFor(cap, r), glm::scale(cap, Vec3(2 * r)), color);
        }
        break;
      }
    }
    ++stats_.shapes;
  };
  // A box's twelve edges as bars: an open frame the view passes through.
  auto drawFrame = [&](Vec3 boxCentre, Vec3 boxSize, const Mat4& m, const Color& color, float edge) {
    const Mat4 at = glm::translate(m, boxCentre);
    const Vec3 half = boxSize * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
      for (int corner = 0; corner < 4; ++corner) {
        Vec3 centre(0), size(edge);
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        centre[a] = corner & 1 ? half[a] : -half[a];
        centre[b] = corner & 2 ? half[b] : -half[b];
        size[axis] = boxSize[axis] + edge;
        g.Shape(Gl::kCube, glm::scale(glm::translate(at, centre), size), color);
      }
    ++stats_.shapes;
  };
  // Rows of sand bags filling a box's length and depth up to `height`, every other row set half a
  // bag along, each bag a lit rounded lump in its own shade over a darker core.
  auto drawSandbags = [&](const BoxCollider& box, const Mat4& m, float height, const Color& sand,
                          std::uint64_t seed) {
    const bool alongX = box.size->x >= box.size->z;
    const float length = alongX ? box.size->x : box.size->z, depth = alongX ? box.size->z : box.size->x;
    const int rows = std::max(1, int(std::lround(height / 0.3f)));
    const float bagH = height / float(rows);
    const int perRow = std::max(1, int(std::lround(length / 0.75f)));
    const float bagL = length / float(perRow);
    const float base = box.center.y - box.size->y * 0.5f;
    auto place = [&](float along, float y) {
      return alongX ? Vec3(box.center.x + along, y, box.center.z)
                    : Vec3(box.center.x, y, box.center.z + along);
    };
    auto sized = [&](float l, float h, float d) { return alongX ? Vec3(l, h, d) : Vec3(d, h, l); };
    const Color core{sand.r * 0.78f, sand.g * 0.76f, sand.b * 0.7f, 1};
    g.Shape(Gl::kCube,
            glm::scale(glm::translate(m, place(0, base + height * 0.45f)),
                       sized(length * 0.97f, height * 0.9f, depth * 0.55f)),
            core);
    for (int row = 0; row < rows; ++row) {
      const bool shifted = row % 2 == 1;
      const int bags = shifted ? perRow - 1 : perRow;
      for (int i = 0; i < std::max(bags, 1); ++i) {
        const float along = -length * 0.5f + bagL * (float(i) + (shifted && bags > 0 ? 1.0f : 0.5f));
        const std::uint64_t h = (seed + std::uint64_t(row * 131 + i) * 2654435761u) % 1000u;
        const float tone = 0.88f + 0.18f * float(h) / 1000.0f;
        const Color c{std::min(sand.r * tone, 1.0f), std::min(sand.g * tone, 1.0f),
                      std::min(sand.b * tone, 1.0f), 1};
        const Mat4 at = glm::translate(m, place(along, base + bagH * (float(row) + 0.5f)));
        g.Shape(Gl::kBagSphere, glm::scale(at, sized(bagL * 1.12f, bagH * 1.5f, depth * 0.95f)), c);
      }
    }
    ++stats_.shapes;
  };

  const SceneObject* current = nullptr;
  bool hasCollider = false, isCanvas = false, isBarrier = false;
  const RenderLook* look = nullptr;
  Mat4 model{1};
  // What a collider is drawn as: its own shape, or the look its object asks for (barriers by kind
  // are low sand-bag walls); what the game reads of it is never touched.
  auto drawSolid = [&](const Collider& c, const SceneObject& o) {
    using Shape = RenderLook::Shape;
    const Shape shape = look ? look->shape : isBarrier ? Shape::SandbagWall : Shape::Colliders;
    if (shape == Shape::Hidden) return;
    const bool tinted = look && look->color.a > 0;
    const Color color = tinted ? look->color : CachedColor(o);
    if (shape == Shape::Colliders || c.ShapeKind() != Collider::Shape::Box) {
      drawCollider(c, model, color);
      return;
    }
    const auto& box = static_cast<const BoxCollider&>(c);
    if (shape == Shape::Frame) {
      // Cut down to its lower `height`: a cabin's floor and rail, below the eyes of those inside.
      Vec3 centre = box.center, size = box.size;
      if (look && look->height > 0 && look->height < box.size->y) {
        size.y = look->height;
        centre.y -= (box.size->y - look->height) * 0.5f;
      }
      drawFrame(centre, size, model, color, std::max(look ? look->edge : 0.15f, 0.01f));
    } else {
      const float height = look && look->height > 0 ? look->height : look ? box.size->y : kLowWallHeight;
      drawSandbags(box, model, std::min(height, box.size->y), tinted ? color : kSand, o.Id().Key());
    }
  };
  world.VisitActive([&](Component* comp) {
    const SceneObject& o = comp->gameObject();
    if (&o != current) {
      current = &o;
      isCanvas = o.GetComponent<RectTransform>() != nullptr && !InTheWorld(o);
      hasCollider = o.GetComponent<Collider>() != nullptr;
      model = o.transform().LocalToWorld();
      look = o.GetComponent<RenderLook>();
      if (look && !look->Enabled()) look = nullptr;
      isBarrier = false;
      if (hasCollider && !look)
        for (const auto& other : o.Components())
          isBarrier = isBarrier || other->TypeName() == "BarrierHealth";
    }
    if (isCanvas || !comp->Enabled()) return false;
    if (auto* c = dynamic_cast<const Collider*>(comp)) {
      if (c->isTrigger) {
        triggers.push_back({c, &o});
      } else {
        drawSolid(*c, o);
      }
    } else if (dynamic_cast<const Renderer*>(comp)) {
      // A mesh part of a thing whose colliders give its shape (on the thing itself, or on the model
      // object right under it) is drawn by those colliders. Anything else with a renderer shows as
      // a box of its object's size: a prop without colliders, or an item held further down, such
      // as the gun in the player's holder.
      if (!hasCollider && !ShapedByColliderAbove(o) && !(look && look->shape == RenderLook::Shape::Hidden)) {
        g.Shape(Gl::kCube, model, CachedColor(o));
        ++stats_.shapes;
      }
    } else if (auto* bar = dynamic_cast<const Slider*>(comp)) {
      // A slider out in the world (an enemy's health bar) faces the camera: dark track, green fill.
      // A metre wide, but never wider on the screen than a small share of its height: a bar on
      // something close (the barrier in front of the player) would otherwise lie over the field.
      const Vec3 at = o.transform().Position();
      const Vec3 toward = math::Normalized(eye - at) * 0.02f;
      const float distance = std::max(math::Distance(at, eye), 0.01f);
      const float width =
          std::min(1.0f, kWorldBarMaxShare * Camera::ScreenSize().y * distance / pixelsPerRadian);
      const float height = width * 0.12f, fill = bar->NormalizedValue();
      auto quad = [&](Vec3 centre, float w, const Color& c) {
        Mat4 m(1.0f);
        m[0] = Vec4(g.cameraRight * w, 0);
        m[1] = Vec4(g.cameraUp * height, 0);
        m[2] = Vec4(math::Cross(g.cameraRight, g.cameraUp) * 0.001f, 0);
        m[3] = Vec4(centre, 1);
        g.Shape(Gl::kCube, m, c, false);
      };
      quad(at, width, {0.12f, 0.12f, 0.12f, 1});
      if (fill > 0)
        quad(at + toward + g.cameraRight * (width * (fill - 1) / 2), width * fill, {0.2f, 0.85f, 0.3f, 1});
      ++stats_.widgets;
    } else if (auto* p = dynamic_cast<const ParticleSystem*>(comp)) {
      if (p->IsPlaying()) particles.push_back(p);
    } else if (auto* t = dynamic_cast<const TrailRenderer*>(comp)) {
      Trail& trail = trails_[o.Id().Key()];
      trail.seenFrame = frame_;
      const Vec3 pos = o.transform().Position();
      // A trail cleared, or an object put somewhere else at once, starts a new line.
      const bool jumped = !trail.points.empty() && math::Distance(trail.points.back().first, pos) > 25;
      if (!t->emitting || t->ClearCount() != trail.clears || jumped) {
        trail.points.clear();
        trail.clears = t->ClearCount();
      }
      if (!t->emitting) {
      } else if (trail.points.empty() || math::Distance(trail.points.back().first, pos) > 0.01f) {
        trail.points.emplace_back(pos, now);
      }
      while (!trail.points.empty() && now - trail.points.front().second > std::max(t->time, 0.05f))
        trail.points.pop_front();
      if (trail.points.size() >= 2) {
        for (std::size_t i = 0; i + 1 < trail.points.size(); ++i) {
          const Vec3 a = trail.points[i].first, b = trail.points[i + 1].first;
          g.lines.insert(g.lines.end(), {a.x, a.y, a.z, b.x, b.y, b.z});
        }
        const Vec3 last = trail.points.back().first;
        g.lines.insert(g.lines.end(), {last.x, last.y, last.z, pos.x, pos.y, pos.z});
        ++stats_.trails;
      }
    }
    return false;
  });
  std::erase_if(trails_, [&](const auto& kv) { return kv.second.seenFrame != frame_; });
  g.Flush(g.opaque);
  glFrontFace(GL_CCW);
  g.Flush(g.mirrored);
  glFrontFace(GL_CW);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Pending& t : triggers) {
    Color c = CachedColor(*t.object);
    c.a = 0.35f;
    drawCollider(*t.collider, t.object->transform().LocalToWorld(), c);
  }
  g.Flush(g.blended);
  // Each playing system: its sprites spread from the object over the play and fade, sized in
  // metres as its data says.
  g.particles.clear();
  const float minHalfPerMetre = 0.5f * kMinSparkShare * Camera::ScreenSize().y / pixelsPerRadian;
  for (const ParticleSystem* p : particles) {
    const SceneObject& o = p->gameObject();
    const Vec3 pos = o.transform().Position();
    const bool smoke = Contains(o.Name(), "smoke");
    Color base = smoke ? Color{0.7f, 0.7f, 0.7f, 1} : Color{1.0f, 0.72f, 0.32f, 1};
    if (p->color.a > 0)
      base = p->color;
    else if (o.GetComponent<Renderer>())
      base = CachedColor(o);
    const float additive = smoke ? 0.0f : 1.0f;
    const float nearAim = math::Distance(pos, eye) < kNearAimDistance ? 1.0f : 0.0f;
    float t = float((now - p->StartTime()) / std::max(double(p->duration), 0.01));
    if (p->loop) t -= std::floor(t);
    t = std::clamp(t, 0.0f, 1.0f);
    const std::uint64_t seed = o.Id().Key() * 2654435761u + std::uint64_t(p->PlayCount()) * 40503u;
    auto hash = [&](int i, int k) {
      return float((seed + std::uint64_t(i) * 97u + std::uint64_t(k) * 7919u) * 2246822519u % 10007u) /
             10007.0f;
    };
    for (int i = 0; i < std::clamp(p->count, 0, 64); ++i) {
      const Vec3 dir =
          math::Normalized(Vec3(hash(i, 0) - 0.5f, hash(i, 1) - 0.5f, hash(i, 2) - 0.5f) + Vec3(0, 0.05f, 0));
      const Vec3 at = pos + dir * (std::max(p->spread, 0.0f) * t * (0.5f + 0.5f * hash(i, 3)));
      float half = 0.5f * std::max(p->startSize, 0.0f) * (0.7f + 0.6f * hash(i, 4)) * (1.0f - 0.4f * t);
      // A spark far off keeps a few pixels: a hit a hundred metres away still shows where it lands.
      if (!smoke && half > 0) half = std::max(half, minHalfPerMetre * math::Distance(at, eye));
      const float alpha = base.a * (1.0f - t) * (smoke ? 0.55f : 0.9f);
      const Vec3 right = g.cameraRight * half, up = g.cameraUp * half;
      auto corner = [&](float u, float v) {
        const Vec3 q = at + right * u + up * v;
        g.particles.push_back({q.x, q.y, q.z, u, v, base.r, base.g, base.b, alpha, additive, nearAim});
      };
      corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, -1), corner(1, 1), corner(-1, 1);
      ++stats_.billboards;
    }
  }
  if (!g.particles.empty()) {
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.particleProgram);
    glUniformMatrix4fv(g.uParticleViewProjection, 1, GL_FALSE, &g.viewProjection[0][0]);
    // The aim point in the window's pixels, and the clear disc round it.
    const Vec2 screen = Camera::ScreenSize();
    const float toWindow = float(viewport.height) / std::max(screen.y, 1.0f);
    const Vec2 aim = aim_.x < 0 ? screen * 0.5f : aim_;
    glUniform2f(g.uAim, float(viewport.x) + aim.x * float(viewport.width) / std::max(screen.x, 1.0f),
                float(viewport.y) + aim.y * toWindow);
    glUniform2f(g.uAimClear, kAimClearInner * screen.y * toWindow, kAimClearOuter * screen.y * toWindow);
    glBindVertexArray(g.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.particles.size() * sizeof(ParticleVertex)), g.particles.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.particles.size()));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glUseProgram(g.shapeProgram);
  }
  if (!g.lines.empty()) {
    // Constant instance attributes: no placement, a pale unlit colour.
    glBindVertexArray(g.lineVao);
    for (int column = 0; column < 4; ++column)
      glVertexAttrib4f(GLuint(2 + column), column == 0, column == 1, column == 2, column == 3);
    glVertexAttrib4f(6, 1.0f, 0.95f, 0.7f, 0.9f);
    glVertexAttrib1f(7, 0);
    glVertexAttrib3f(1, 0, 0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.lines.size() * sizeof(float)), g.lines.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, GLsizei(g.lines.size() / 3));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

int SceneRenderer::Label(std::string_view text, Vec2 min, Vec2 max, const Color& c, float largest) {
  Gl& g = *gl_;
  if (text.empty() || !g.font.Loaded()) return 0;
  std::vector<std::string_view> lines;
  std::string_view rest = text;
  for (std::size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
    lines.push_back(rest.substr(0, nl));
  lines.push_back(rest);
  const float w = max.x - min.x, h = max.y - min.y;
  float size = std::min(h * 0.72f / float(lines.size()), largest);
  float widest = 0;
  for (auto line : lines) widest = std::max(widest, g.font.LineWidth(line, size));
  if (widest > w * 0.96f && widest > 0) size *= w * 0.96f / widest;
  if (size < 2) return 0;  // shrunk away (a pop-up scaled to nothing)
  const float lineHeight = size * 1.15f;
  const float top = (min.y + max.y) / 2 + lineHeight * float(lines.size()) / 2;
  int drawn = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float lw = g.font.LineWidth(lines[i], size);
    const float baseline =
        top - lineHeight * float(i + 1) + (lineHeight - size) / 2 - g.font.Descent(size) * 0.8f;
    g.glyphs.clear();
    g.font.LayoutLine(lines[i], size, {(min.x + max.x - lw) / 2, baseline}, g.glyphs);
    for (const Font::Quad& q : g.glyphs) g.Rect(q.min, q.max, c, q.uvMin, q.uvMax);
    drawn += int(g.glyphs.size());
  }
  stats_.glyphs += drawn;
  return drawn;
}

namespace {

// The height the SDK gives a banner, in the engine's screen pixels: device pixels to the canvas's
// by the screens' short sides (the device may be held otherwise).
float BannerHeightOnScreen(sdk::AdSdk& ads) {
  const Vec2 screen = Camera::ScreenSize();
  const float dpi = ads.runtime().ScreenDensity();
  const int deviceShort = std::min(Device::ScreenWidth(), Device::ScreenHeight());
  const float toCanvas = deviceShort > 0 ? std::min(screen.x, screen.y) / float(deviceShort) : 1.0f;
  return ads.banner().AdaptiveHeight(-1) * dpi / 160.0f * toCanvas;
}

// The banner shown, if any (the SDK keeps one per ad unit; the game makes one).
const sdk::Banners::State* ShownBanner(sdk::AdSdk& ads) {
  for (const auto& [unit, banner] : ads.banner().All())
    if (banner.visible) return &banner;
  return nullptr;
}

}  // namespace

BannerBand SceneRenderer::BannerBandOf(World& world) {
  auto* ads = world.FindSystem<sdk::AdSdk>();
  const sdk::Banners::State* banner = ads ? ShownBanner(*ads) : nullptr;
  if (!banner) return {};
  const float height = BannerHeightOnScreen(*ads);
  if (!(height > 0)) return {};
  return {height, banner->position == sdk::BannerPosition::TopCenter};
}

void SceneRenderer::DrawBanner(World& world, const Viewport& band) {
  auto* ads = world.FindSystem<sdk::AdSdk>();
  const float height = ads ? BannerHeightOnScreen(*ads) : 0;
  if (!ads || !ShownBanner(*ads) || !(height > 0)) return;
  Gl& g = *gl_;
  g.canvas.clear();
  // The strip's own space: the screen's width, the banner's height. Every banner shown is drawn
  // there, one over the other, as the SDK stacks them at one place.
  const float width = Camera::ScreenSize().x;
  const Vec2 min{0, 0}, max{width, height};
  for (const auto& [unit, banner] : ads->banner().All()) {
    if (!banner.visible) continue;
    Color back{banner.background[0], banner.background[1], banner.background[2], banner.background[3]};
    if (back.a <= 0.01f) back = {0.1f, 0.1f, 0.12f, 1};
    g.paint.Box(min, max, back);
    const bool top = banner.position == sdk::BannerPosition::TopCenter;
    g.paint.Box({min.x, top ? min.y : max.y - 2}, {max.x, top ? min.y + 2 : max.y}, {0.55f, 0.55f, 0.6f, 1});
    const float pad = height * 0.18f;
    g.paint.Box({min.x + pad, min.y + pad}, {min.x + pad + height * 0.64f * 1.6f, max.y - pad},
                {0.25f, 0.55f, 0.95f, 1});
    Label("Test Ad", {min.x + pad, min.y + pad}, {min.x + pad + height * 0.64f * 1.6f, max.y - pad},
          {1, 1, 1, 1}, height * 0.35f);
    Label("Stand-in banner ad", min, max, {0.92f, 0.92f, 0.92f, 1}, height * 0.45f);
    ++stats_.widgets;
  }
  glViewport(band.x, band.y, band.width, band.height);
  glScissor(band.x, band.y, band.width, band.height);
  FlushCanvas({width, height});
}

void SceneRenderer::DrawAds(World& world) {
  auto* ads = world.FindSystem<sdk::AdSdk>();
  if (!ads) return;
  Gl& g = *gl_;
  const Vec2 screen = Camera::ScreenSize();
  // A full-screen ad: which format, that it is the stand-in, its seconds left, and the close
  // control where the format has one.
  struct Shown {
    const sdk::FullscreenAds* ads;
    const char* title;
  };
  for (const Shown& f : {Shown{&ads->interstitial(), "Interstitial"}, Shown{&ads->rewarded(), "Rewarded"},
                         Shown{&ads->appOpen(), "App open"}}) {
    if (!f.ads->IsShowing()) continue;
    const float u = screen.y / 1080.0f;
    g.paint.Box({0, 0}, screen, {0.07f, 0.08f, 0.1f, 1});
    const Vec2 cardMin{screen.x * 0.5f - 520 * u, screen.y * 0.5f - 300 * u};
    const Vec2 cardMax{screen.x * 0.5f + 520 * u, screen.y * 0.5f + 300 * u};
    g.paint.Box(cardMin, cardMax, {0.95f, 0.95f, 0.96f, 1});
    g.paint.Box(cardMin, {cardMax.x, cardMin.y + 8 * u}, {0.25f, 0.55f, 0.95f, 1});
    const Color ink{0.12f, 0.13f, 0.16f, 1};
    Label(f.title, {cardMin.x, cardMax.y - 170 * u}, {cardMax.x, cardMax.y - 40 * u}, ink);
    Label("stand-in ad", {cardMin.x, cardMax.y - 280 * u}, {cardMax.x, cardMax.y - 190 * u},
          {0.35f, 0.37f, 0.42f, 1});
    const int left = int(std::ceil(f.ads->SecondsLeft()));
    const bool rewarded = f.ads == &ads->rewarded();
    const std::string seconds = (rewarded ? "Reward in " : "Closes in ") + std::to_string(left) + " s";
    Label(seconds, {cardMin.x, cardMin.y + 60 * u}, {cardMax.x, cardMin.y + 200 * u},
          {0.25f, 0.55f, 0.95f, 1});
    if (!rewarded) {
      // The close control, top right: a ringed cross.
      const Vec2 at{screen.x - 80 * u, screen.y - 80 * u};
      g.paint.Disc(at, Vec2(40 * u), {0.3f, 0.3f, 0.34f, 1});
      g.paint.Line(at - Vec2(16 * u), at + Vec2(16 * u), 6 * u, {0.95f, 0.95f, 0.95f, 1});
      g.paint.Line(at + Vec2(-16 * u, 16 * u), at + Vec2(16 * u, -16 * u), 6 * u, {0.95f, 0.95f, 0.95f, 1});
    }
    ++stats_.widgets;
    break;
  }
}

void SceneRenderer::DrawCanvas(World& world, const Viewport&) {
  Gl& g = *gl_;
  g.canvas.clear();
  Vec2 aim = Camera::ScreenSize() * 0.5f;
  const InputSystem* input = world.FindSystem<InputSystem>();
  auto touchedOver = [&](const ScreenRect& r) {
    if (!input) return false;
    for (const Touch& t : input->Current().touches)
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && r.Contains(t.position))
        return true;
    return false;
  };

  world.VisitActive([&](Component* comp) {
    if (!comp->Enabled()) return false;
    const SceneObject& o = comp->gameObject();
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt || InTheWorld(o)) return false;
    const ScreenRect r = rt->GetScreenRect();
    if (auto* image = dynamic_cast<const Image*>(comp)) {
      Color c = image->color;
      if (auto* b = o.GetComponent<Button>(); b && b->Enabled()) {
        if (!b->IsInteractable()) {
          c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
        } else if (touchedOver(r)) {
          c = {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
        }
      }
      c.a *= Alpha(o);
      SpriteInfo sprite;
      if (!FindSprite(image->sprite, sprite)) {
        // The content checker refuses these; drawn as a panel so it is still not a bare rectangle.
        if (unknownSprites_.insert(image->sprite).second)
          Log::Warning("Window: the sprite \"" + image->sprite + "\" has no drawing; drawn as a panel.");
        sprite.look = SpriteLook::Panel;
      }
      if (sprite.look == SpriteLook::CrossHair) aim = (r.min + r.max) * 0.5f;
      g.paint.Sprite(sprite, r, c, image->FillAmount());
      ++stats_.widgets;
    } else if (auto* text = dynamic_cast<const Text*>(comp)) {
      if (text->text.empty() || !g.font.Loaded()) return false;
      Color c = text->color;
      c.a *= Alpha(o);
      Label(text->text, r.min, r.max, c);
      ++stats_.widgets;
    } else if (auto* slider = dynamic_cast<const Slider*>(comp)) {
      const float a = Alpha(o);
      const float h = r.max.y - r.min.y, mid = (r.min.y + r.max.y) / 2;
      const float x = r.min.x + (r.max.x - r.min.x) * slider->NormalizedValue();
      g.Solid({r.min.x, mid - h * 0.2f}, {r.max.x, mid + h * 0.2f}, {0.15f, 0.15f, 0.18f, 0.85f * a});
      g.Solid({r.min.x, mid - h * 0.2f}, {x, mid + h * 0.2f}, {0.98f, 0.78f, 0.2f, a});
      g.Solid({x - h * 0.3f, r.min.y}, {x + h * 0.3f, r.max.y}, {0.95f, 0.95f, 0.95f, a});
      ++stats_.widgets;
    } else if (auto* toggle = dynamic_cast<const Toggle*>(comp)) {
      const float a = Alpha(o) * (ControlAcceptsInput(*toggle, toggle->interactable) ? 1.0f : 0.5f);
      const float h = r.max.y - r.min.y;
      const Vec2 boxMin{r.min.x, r.min.y}, boxMax{r.min.x + h, r.max.y};
      g.Solid(boxMin, boxMax, {0.95f, 0.95f, 0.95f, a});
      if (toggle->IsOn()) g.Solid(boxMin + h * 0.2f, boxMax - h * 0.2f, {0.15f, 0.65f, 0.25f, a});
      ++stats_.widgets;
    }
    return false;
  });
  aim_ = aim;
  DrawAds(world);
  FlushCanvas(Camera::ScreenSize());
}

void SceneRenderer::FlushCanvas(Vec2 size) {
  Gl& g = *gl_;
  if (g.canvas.empty()) return;
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(g.canvasProgram);
  glUniform2f(g.uScreen, size.x, size.y);
  glUniform1i(g.uAtlas, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.atlas);
  glBindVertexArray(g.canvasVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.canvasVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.canvas.size() * sizeof(CanvasVertex)), g.canvas.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.canvas.size()));
  glBindVertexArray(0);
}

}  // namespace engine::window
