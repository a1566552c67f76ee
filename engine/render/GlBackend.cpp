// The OpenGL ES 3.0 backend: meshes and pictures uploaded on first use (and again when their revision
// changes), one program for meshes (lit or unlit, optionally textured, shadowed), one for the shadow
// map's depth and one for sprite vertices (particles and the UI). A frame: the light's shadow map first,
// then camera by camera, then the screen-space batches on top — into a 4× multisampled picture where
// the driver offers one, resolved into the window's framebuffer at the end. Programs linked once are kept
// as the driver's binaries in the user data folder (ProgramCache) and taken from there on later runs.
// Asked to (WarmUp), the backend hands the context to a thread of its own that readies the driver for
// the first frame's draws while the caller builds that frame, and takes it back at its next call.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/UserData.h"
#include "engine/platform/Window.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  uint64_t revision = 0;
};

struct GpuTexture {
  GLuint id = 0;
  uint64_t revision = 0;
  uint64_t frame = 0;  // the frame that last uploaded it
  int width = 0, height = 0;
  bool alpha_only = false;
};

class GlBackend final : public RenderBackend {
 public:
  bool Init(std::string& error);
  ~GlBackend() override;
  const char* name() const override { return "gles3"; }
  void Draw(const Frame& frame) override;
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) override;
  void Forget(const void* key) override;
  void Finish() override {
    Settle();
    gl::Finish();
  }
  int64_t textureUploads() const override { return texture_uploads_; }
  // A driver prepares much of what a draw needs at the first draw of each state: a software one (Mesa's
  // llvmpipe) compiles its vertex, set-up and pixel code then, about 10 ms for the first, and mobile
  // drivers finish programs and build state variants then too. WarmUp lends the window's context to a
  // thread (Window::LendContext) that draws the sprite program in the states a screen of pictures and
  // text uses, with triangles of no area (no pixel changes), into the picture the window's frame will
  // use. Settle takes the context back: every call that uses GL does so first. The warm-up touches no
  // record of meshes or pictures.
  void WarmUp() override;

 private:
  struct MeshProgram {
    GLuint id = 0;
    GLint mvp, model, normal_matrix, color, texture, textured, lit, light_direction, light_color, ambient,
        ground, shadow_matrix, shadow_map, shadows, shadow_strength, shadow_texel;
  };
  struct DepthProgram {
    GLuint id = 0;
    GLint mvp;
  };
  struct SpriteProgram {
    GLuint id = 0;
    GLint matrix, texture, coverage;
  };

  // The program `name` from its sources, or from the binary the driver gave for them on an earlier run
  // (ProgramCache, in the user data folder), which a source link stores for the next run.
  GLuint Compile(const char* name, const char* vertex, const char* fragment, std::string& error);
  GLuint LinkCached(const std::filesystem::path& file, uint64_t key, const char* name);
  void StoreLinked(GLuint program, const std::filesystem::path& file, uint64_t key, const char* name);
  const GpuMesh* Upload(const Mesh& mesh);
  // Uploads each picture the frame draws, once and before anything is drawn: a glyph page gains glyphs
  // while the frame is built, so its batches hold older revisions of the same live pixels. Uploading it
  // again between draws would only make the driver finish the draws queued so far.
  void UploadTextures(const Frame& frame, bool mesh_programs);
  GLuint Texture(const TextureView& view);
  // The mesh and depth programs and the shadow map, made for the first frame that draws a mesh: a screen
  // of pictures and text alone (the title, the splash) needs only the sprite program. False, with the
  // reason logged once, when the driver cannot make them; meshes are then not drawn.
  bool MeshProgramsReady();
  void DrawShadowMap(const Frame& frame);
  // The multisampled picture of `width` × `height`, made or remade to fit; false when there is none.
  bool BindPicture(int width, int height);
  void DrawCamera(const Frame& frame, const CameraPass& pass, const glm::mat4& shake);
  void DrawSprites(const Frame& frame, const SpriteBatch& batch, const glm::mat4& matrix);
  // The warm-up's draws, on the thread the context is lent to, into a picture of `width` × `height`.
  void DrawWarmUp(int width, int height);
  void Settle();

  MeshProgram mesh_;
  DepthProgram depth_;
  SpriteProgram sprite_;
  // Over the casters' bounds (a room's furniture and people, not its floor): about 7 mm a texel.
  static constexpr int kShadowSize = 1024;
  GLuint shadow_fbo_ = 0, shadow_map_ = 0;
  bool mesh_programs_failed_ = false;
  bool shadow_ready_ = false;  // the map holds this frame's casters
  // What the map was drawn from: it is drawn again only when a caster or the light moved or changed.
  struct CasterKey {
    const Mesh* mesh;
    uint64_t revision;
    glm::mat4 model;
    bool operator==(const CasterKey&) const = default;
  };
  std::vector<CasterKey> shadow_drawn_;
  glm::mat4 shadow_drawn_matrix_{0.0f};
  GLsizei samples_ = 0;  // of the multisampled picture; 0: draw straight into the window
  GLuint picture_fbo_ = 0, picture_color_ = 0, picture_depth_ = 0;
  // The window's framebuffer may differ in format from the picture, which a multisampled blit forbids:
  // the samples resolve into this one first.
  GLuint resolve_fbo_ = 0, resolve_color_ = 0;
  int picture_width_ = 0, picture_height_ = 0;
  GLuint sprite_vao_ = 0, sprite_vbo_ = 0;
  size_t sprite_capacity_ = 0;
  std::map<const void*, GpuMesh> meshes_;
  std::map<const void*, GpuTexture> textures_;
  int width_ = 0, height_ = 0, left_ = 0;  // the last frame's picture, for ReadPixels
  bool drew_ = false;
  bool reported_error_ = false;
  int64_t texture_uploads_ = 0;
  uint64_t frames_ = 0;  // drawn so far, this one included
  // The driver's strings, part of every cached program's key; the folder of the cached programs (none
  // when the driver hands out no binaries or no user data folder is decided).
  std::string vendor_, renderer_, version_;
  std::filesystem::path program_folder_;
};

// The bound texture is sampled between texels and clamped at its edges, as pictures, glyph pages and the
// shadow map are.
void SampleLinearClamped() {
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlBackend* g_current = nullptr;

void ForgetInCurrent(const void* key) {
  if (g_current) g_current->Forget(key);
}

GLuint GlBackend::LinkCached(const std::filesystem::path& file, uint64_t key, const char* name) {
  std::string why;
  const std::optional<ProgramBinary> binary = ReadCachedProgram(file, key, &why);
  if (!binary) {
    if (!why.empty())
      Debug::LogWarning(std::string("render: the cached ") + name + " program is " + why +
                        "; linking it from source");
    return 0;
  }
  GLuint program = gl::CreateProgram();
  gl::ProgramBinary(program, binary->format, binary->bytes.data(),
                    static_cast<GLsizei>(binary->bytes.size()));
  GLint ok = 0;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  // A refused binary may leave an error behind (an unknown format); it must not be reported as the
  // first frame's.
  for (int i = 0; i < 8 && gl::GetError() != GL_NO_ERROR; ++i) {
  }
  if (ok) return program;
  gl::DeleteProgram(program);
  Debug::LogWarning(std::string("render: the driver refuses the cached ") + name +
                    " program; linking it from source");
  return 0;
}

void GlBackend::StoreLinked(GLuint program, const std::filesystem::path& file, uint64_t key,
                            const char* name) {
  GLint length = 0;
  gl::GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  ProgramBinary binary;
  binary.bytes.resize(static_cast<size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  gl::GetProgramBinary(program, length, &written, &format, binary.bytes.data());
  if (gl::GetError() != GL_NO_ERROR || written <= 0) return;
  binary.bytes.resize(static_cast<size_t>(written));
  binary.format = format;
  std::string why;
  if (!WriteCachedProgram(file, key, binary, &why))
    Debug::LogWarning(std::string("render: the ") + name + " program is not cached: " + file.string() + " " +
                      why);
}

GLuint GlBackend::Compile(const char* name, const char* vertex, const char* fragment, std::string& error) {
  const std::filesystem::path file =
      program_folder_.empty() ? std::filesystem::path() : program_folder_ / (std::string(name) + ".bin");
  const uint64_t key = ProgramKey(vendor_, renderer_, version_, vertex, fragment);
  if (!file.empty()) {
    if (GLuint program = LinkCached(file, key, name)) return program;
  }
  auto stage = [&](GLenum type, const char* source) -> GLuint {
    GLuint s = gl::CreateShader(type);
    gl::ShaderSource(s, 1, &source, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string("shader does not compile: ") + log;
      gl::DeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint vs = stage(GL_VERTEX_SHADER, vertex);
  if (!vs) return 0;
  GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
  if (!fs) {
    gl::DeleteShader(vs);
    return 0;
  }
  GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vs);
  gl::AttachShader(program, fs);
  if (!file.empty()) gl::ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  gl::LinkProgram(program);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    gl::DeleteProgram(program);
    return 0;
  }
  if (!file.empty()) StoreLinked(program, file, key, name);
  return program;
}

bool GlBackend::Init(std::string& error) {
  const char* missing = nullptr;
  if (!gl::Load(&missing)) {
    error = std::string("the GL ES 3.0 entry point ") + missing + " is missing";
    return false;
  }
  auto text = [](GLenum which) {
    const auto* s = reinterpret_cast<const char*>(gl::GetString(which));
    return std::string(s ? s : "");
  };
  vendor_ = text(GL_VENDOR);
  renderer_ = text(GL_RENDERER);
  version_ = text(GL_VERSION);
  GLint binary_formats = 0;
  gl::GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binary_formats);
  if (binary_formats > 0) program_folder_ = ProgramCacheFolder(UserData::KnownFolder());
  sprite_.id = Compile("sprite", gl_shaders::kSpriteVertex, gl_shaders::kSpriteFragment, error);
  if (!sprite_.id) return false;
  sprite_.matrix = gl::GetUniformLocation(sprite_.id, "u_matrix");
  sprite_.texture = gl::GetUniformLocation(sprite_.id, "u_texture");
  sprite_.coverage = gl::GetUniformLocation(sprite_.id, "u_coverage");

  gl::GenVertexArrays(1, &sprite_vao_);
  gl::GenBuffers(1, &sprite_vbo_);
  gl::BindVertexArray(sprite_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
  const GLsizei stride = sizeof(SpriteVertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  gl::BindVertexArray(0);

  // 4× multisampling where the driver offers it. A software rasteriser (Mesa's llvmpipe, in CI and on
  // machines without a GPU) pays for every sample in full, so there the edges stay unsmoothed unless
  // TIPTOE_MSAA asks for samples (TIPTOE_MSAA=0 turns them off anywhere).
  GLint max_samples = 0;
  gl::GetIntegerv(GL_MAX_SAMPLES, &max_samples);
  const std::string& renderer_name = renderer_;
  const bool software = renderer_name.find("llvmpipe") != std::string::npos ||
                        renderer_name.find("softpipe") != std::string::npos ||
                        renderer_name.find("SwiftShader") != std::string::npos;
  int wanted = software ? 0 : 4;
  if (const char* setting = std::getenv("TIPTOE_MSAA")) wanted = std::atoi(setting);
  samples_ = std::min<GLsizei>(wanted, max_samples);
  if (samples_ < 2) samples_ = 0;
  Debug::Log("render: " +
             (samples_ ? std::to_string(samples_) + "× multisampling" : std::string("no multisampling")) +
             " on " + renderer_name);

  g_current = this;
  gpu::SetForgetHook(&ForgetInCurrent);
  return true;
}

void GlBackend::WarmUp() {
  // Only before the backend has made anything: a picture or mesh that goes away while the context is lent
  // calls Forget, which frees with GL and does not wait for the loan (it may run on the content thread).
  if (!meshes_.empty() || !textures_.empty()) return;
  // The whole drawable, as Draw binds it.
  const int width = std::max(Screen::drawableWidth(), Screen::left() + Screen::width());
  const int height = Screen::height();
  // Not lent (no window of this context, no thread to spare): the first draws do it themselves.
  Window::LendContext([this, width, height] { DrawWarmUp(width, height); });
}

void GlBackend::DrawWarmUp(int width, int height) {
  if (!BindPicture(width, height)) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const SpriteVertex corners[3] = {};
  gl::BindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
  gl::UseProgram(sprite_.id);
  const glm::mat4 identity(1.0f);
  gl::UniformMatrix4fv(sprite_.matrix, 1, GL_FALSE, glm::value_ptr(identity));
  gl::Uniform1i(sprite_.texture, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::BindVertexArray(sprite_vao_);
  // A picture (RGBA) and a glyph page (coverage), made and sampled as Texture makes and DrawSprites
  // samples them.
  GLuint textures[2] = {};
  gl::GenTextures(2, textures);
  const uint8_t texel[4] = {};
  for (const bool coverage : {false, true}) {
    gl::BindTexture(GL_TEXTURE_2D, textures[coverage]);
    gl::TexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, 1, 1, 0, coverage ? GL_RED : GL_RGBA,
                   GL_UNSIGNED_BYTE, texel);
    SampleLinearClamped();
    gl::Uniform1i(sprite_.coverage, coverage ? 1 : 0);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
  }
  gl::BindVertexArray(0);
  gl::DeleteTextures(2, textures);
  gl::Disable(GL_BLEND);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::Settle() {
  Window::TakeContextBack();
}

GlBackend::~GlBackend() {
  Settle();
  if (g_current == this) {
    g_current = nullptr;
    gpu::SetForgetHook(nullptr);
  }
  for (auto& [key, m] : meshes_) {
    gl::DeleteVertexArrays(1, &m.vao);
    gl::DeleteBuffers(1, &m.vbo);
    gl::DeleteBuffers(1, &m.ibo);
  }
  for (auto& [key, t] : textures_)
    gl::DeleteTextures(1, &t.id);
  if (shadow_fbo_) gl::DeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_map_) gl::DeleteTextures(1, &shadow_map_);
  if (picture_fbo_) gl::DeleteFramebuffers(1, &picture_fbo_);
  if (picture_color_) gl::DeleteRenderbuffers(1, &picture_color_);
  if (picture_depth_) gl::DeleteRenderbuffers(1, &picture_depth_);
  if (resolve_fbo_) gl::DeleteFramebuffers(1, &resolve_fbo_);
  if (resolve_color_) gl::DeleteRenderbuffers(1, &resolve_color_);
  if (depth_.id) gl::DeleteProgram(depth_.id);
  if (sprite_vao_) gl::DeleteVertexArrays(1, &sprite_vao_);
  if (sprite_vbo_) gl::DeleteBuffers(1, &sprite_vbo_);
  if (mesh_.id) gl::DeleteProgram(mesh_.id);
  if (sprite_.id) gl::DeleteProgram(sprite_.id);
}

void GlBackend::Forget(const void* key) {
  if (std::any_of(shadow_drawn_.begin(), shadow_drawn_.end(),
                  [&](const CasterKey& c) { return c.mesh == key; }))
    shadow_drawn_.clear();
  if (auto it = meshes_.find(key); it != meshes_.end()) {
    gl::DeleteVertexArrays(1, &it->second.vao);
    gl::DeleteBuffers(1, &it->second.vbo);
    gl::DeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
  }
  if (auto it = textures_.find(key); it != textures_.end()) {
    gl::DeleteTextures(1, &it->second.id);
    textures_.erase(it);
  }
}

const GpuMesh* GlBackend::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  if (g.vao && g.revision == mesh.revision()) return &g;
  if (!mesh.Validate().empty()) return nullptr;
  if (!g.vao) {
    gl::GenVertexArrays(1, &g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::GenBuffers(1, &g.ibo);
  }
  const size_t n = mesh.vertices.size();
  std::vector<float> data;
  data.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = mesh.vertices[i];
    const Vector3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
    const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0, 0);
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
    data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  gl::BindVertexArray(0);
  g.count = static_cast<GLsizei>(mesh.triangles.size());
  g.revision = mesh.revision();
  return &g;
}

GLuint GlBackend::Texture(const TextureView& view) {
  GpuTexture& t = textures_[view.key];
  if (t.id && (t.revision == view.revision || t.frame == frames_)) return t.id;
  const uint8_t* pixels = view.data();
  ++texture_uploads_;
  const bool fresh = !t.id;
  if (fresh) gl::GenTextures(1, &t.id);
  gl::BindTexture(GL_TEXTURE_2D, t.id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = view.alpha_only ? GL_R8 : GL_RGBA8;
  const GLenum format = view.alpha_only ? GL_RED : GL_RGBA;
  const int rows = view.rows > 0 ? std::min(view.rows, view.height) : view.height;
  if (rows == view.height) {
    gl::TexImage2D(GL_TEXTURE_2D, 0, internal, view.width, view.height, 0, format, GL_UNSIGNED_BYTE, pixels);
  } else {
    // The rows in use only, into storage made once for the whole picture.
    if (fresh || t.width != view.width || t.height != view.height || t.alpha_only != view.alpha_only)
      gl::TexImage2D(GL_TEXTURE_2D, 0, internal, view.width, view.height, 0, format, GL_UNSIGNED_BYTE,
                     nullptr);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, view.width, rows, format, GL_UNSIGNED_BYTE, pixels);
  }
  t.width = view.width;
  t.height = view.height;
  t.alpha_only = view.alpha_only;
  if (fresh) {
    SampleLinearClamped();
  }
  t.revision = view.revision;
  t.frame = frames_;
  return t.id;
}

void GlBackend::UploadTextures(const Frame& frame, bool mesh_programs) {
  std::vector<const TextureView*> newest;
  auto note = [&](const TextureView& view) {
    if (!view.valid()) return;
    for (const TextureView*& seen : newest) {
      if (seen->key != view.key) continue;
      if (view.revision > seen->revision) seen = &view;
      return;
    }
    newest.push_back(&view);
  };
  if (mesh_programs) {
    for (const CameraPass& pass : frame.cameras) {
      for (const MeshDraw& d : pass.draws) {
        if (d.sprites < 0) note(d.texture);
      }
    }
    for (const SpriteBatch& batch : frame.world_batches) {
      if (batch.count) note(batch.texture);
    }
  }
  for (const SpriteBatch& batch : frame.screen_batches) {
    if (batch.count) note(batch.texture);
  }
  for (const TextureView* view : newest)
    Texture(*view);
}

bool GlBackend::MeshProgramsReady() {
  if (mesh_.id) return true;
  if (mesh_programs_failed_) return false;
  std::string error;
  mesh_.id = Compile("mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, error);
  if (mesh_.id) depth_.id = Compile("depth", gl_shaders::kDepthVertex, gl_shaders::kDepthFragment, error);
  if (!depth_.id) {
    if (mesh_.id) gl::DeleteProgram(mesh_.id);
    mesh_.id = 0;
    mesh_programs_failed_ = true;
    Debug::LogError("render: " + error + "; meshes are not drawn");
    return false;
  }
  auto at = [](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
  mesh_.mvp = at(mesh_.id, "u_mvp");
  mesh_.normal_matrix = at(mesh_.id, "u_normal_matrix");
  mesh_.color = at(mesh_.id, "u_color");
  mesh_.texture = at(mesh_.id, "u_texture");
  mesh_.textured = at(mesh_.id, "u_textured");
  mesh_.lit = at(mesh_.id, "u_lit");
  mesh_.light_direction = at(mesh_.id, "u_light_direction");
  mesh_.light_color = at(mesh_.id, "u_light_color");
  mesh_.ambient = at(mesh_.id, "u_ambient");
  mesh_.ground = at(mesh_.id, "u_ground");
  mesh_.model = at(mesh_.id, "u_model");
  mesh_.shadow_matrix = at(mesh_.id, "u_shadow_matrix");
  mesh_.shadow_map = at(mesh_.id, "u_shadow_map");
  mesh_.shadows = at(mesh_.id, "u_shadows");
  mesh_.shadow_strength = at(mesh_.id, "u_shadow_strength");
  mesh_.shadow_texel = at(mesh_.id, "u_shadow_texel");
  depth_.mvp = at(depth_.id, "u_mvp");

  // The shadow map: a depth texture compared on lookup, filtered between texels.
  gl::GenTextures(1, &shadow_map_);
  gl::BindTexture(GL_TEXTURE_2D, shadow_map_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  SampleLinearClamped();
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::GenFramebuffers(1, &shadow_fbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  const GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogWarning("render: no shadow map on this driver; lights cast no shadows");
    gl::DeleteFramebuffers(1, &shadow_fbo_);
    shadow_fbo_ = 0;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void GlBackend::Draw(const Frame& frame) {
  Settle();
  width_ = frame.width;
  height_ = frame.height;
  left_ = frame.left;
  // The shake moves the whole picture: a shift applied after projection, in normalised device units.
  const glm::mat4 shake =
      glm::translate(glm::mat4(1.0f), Vector3(2.0f * frame.shake.x / std::max(frame.width, 1),
                                              2.0f * frame.shake.y / std::max(frame.height, 1), 0));

  // Made before any of the frame's framebuffers is bound.
  const bool meshes =
      !frame.shadow_casters.empty() || std::any_of(frame.cameras.begin(), frame.cameras.end(),
                                                   [](const CameraPass& p) { return !p.draws.empty(); });
  const bool mesh_programs = meshes && MeshProgramsReady();
  ++frames_;
  UploadTextures(frame, mesh_programs);
  shadow_ready_ = frame.light.enabled && frame.light.shadows && !frame.shadow_casters.empty() &&
                  mesh_programs && shadow_fbo_;
  if (shadow_ready_) DrawShadowMap(frame);

  // The whole drawable, side bars included.
  const int drawable_width = std::max(frame.drawable_width, frame.left + frame.width);
  const bool multisampled = BindPicture(drawable_width, frame.height);
  if (!multisampled) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Disable(GL_SCISSOR_TEST);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::DepthMask(GL_TRUE);
  gl::Viewport(0, 0, drawable_width, frame.height);
  gl::ClearColor(0, 0, 0, 1);
  gl::ClearDepthf(1.0f);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (!frame.sprite_vertices.empty()) {
    gl::BindBuffer(GL_ARRAY_BUFFER, sprite_vbo_);
    const size_t bytes = frame.sprite_vertices.size() * sizeof(SpriteVertex);
    if (bytes > sprite_capacity_) {
      sprite_capacity_ = bytes * 2;
      gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprite_capacity_), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.sprite_vertices.data());
  }

  for (const CameraPass& pass : frame.cameras)
    DrawCamera(frame, pass, shake);

  // The UI: pixels with the origin bottom-left, over everything.
  gl::Viewport(frame.left, 0, frame.width, frame.height);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  const glm::mat4 screen = shake * glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                                              static_cast<float>(frame.height), -1.0f, 1.0f);
  for (const SpriteBatch& batch : frame.screen_batches)
    DrawSprites(frame, batch, screen);
  gl::Disable(GL_SCISSOR_TEST);
  // A window's swap hands the frame to the driver; an off-screen surface's does not, and Mesa would queue
  // every frame's commands unrendered, growing without end. A flush sends them on in both cases.
  gl::Flush();

  if (multisampled) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, picture_fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    gl::BlitFramebuffer(0, 0, drawable_width, frame.height, 0, 0, drawable_width, frame.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, drawable_width, frame.height, 0, 0, drawable_width, frame.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  drew_ = true;
  if (const GLenum err = gl::GetError(); err != GL_NO_ERROR && !reported_error_) {
    reported_error_ = true;
    Debug::LogError("render: GL error " + std::to_string(err) + " while drawing a frame");
  }
}

bool GlBackend::BindPicture(int width, int height) {
  if (samples_ == 0 || width <= 0 || height <= 0) return false;
  if (!picture_fbo_ || width != picture_width_ || height != picture_height_) {
    if (!picture_fbo_) {
      gl::GenFramebuffers(1, &picture_fbo_);
      gl::GenRenderbuffers(1, &picture_color_);
      gl::GenRenderbuffers(1, &picture_depth_);
      gl::GenFramebuffers(1, &resolve_fbo_);
      gl::GenRenderbuffers(1, &resolve_color_);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, resolve_color_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_color_);
    const bool resolvable = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindRenderbuffer(GL_RENDERBUFFER, picture_color_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, picture_depth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, picture_fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture_color_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, picture_depth_);
    picture_width_ = width;
    picture_height_ = height;
    if (!resolvable || gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Debug::LogWarning("render: no multisampled picture on this driver; edges stay unsmoothed");
      samples_ = 0;
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, picture_fbo_);
  return true;
}

void GlBackend::DrawShadowMap(const Frame& frame) {
  std::vector<CasterKey> casters;
  casters.reserve(frame.shadow_casters.size());
  for (const MeshDraw& d : frame.shadow_casters)
    casters.push_back({d.mesh, d.mesh ? d.mesh->revision() : 0, d.model});
  if (casters == shadow_drawn_ && frame.light.shadow_matrix == shadow_drawn_matrix_) return;
  shadow_drawn_ = std::move(casters);
  shadow_drawn_matrix_ = frame.light.shadow_matrix;

  gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  gl::Viewport(0, 0, kShadowSize, kShadowSize);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  gl::ClearDepthf(1.0f);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  // Both faces: thin shapes (a rug, a sheet) cast from either side. The offset keeps lit surfaces from
  // shadowing themselves.
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(1.5f, 2.0f);
  gl::UseProgram(depth_.id);
  for (const MeshDraw& d : frame.shadow_casters) {
    const GpuMesh* m = d.mesh ? Upload(*d.mesh) : nullptr;
    if (!m || m->count == 0) continue;
    const glm::mat4 mvp = frame.light.shadow_matrix * d.model;
    gl::UniformMatrix4fv(depth_.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    gl::BindVertexArray(m->vao);
    gl::DrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
  }
  gl::BindVertexArray(0);
  gl::Disable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::DrawCamera(const Frame& frame, const CameraPass& pass, const glm::mat4& shake) {
  const auto vx = static_cast<GLint>(pass.viewport.x) + frame.left, vy = static_cast<GLint>(pass.viewport.y);
  const auto vw = static_cast<GLsizei>(pass.viewport.z), vh = static_cast<GLsizei>(pass.viewport.w);
  if (vw <= 0 || vh <= 0) return;
  gl::Viewport(vx, vy, vw, vh);
  if (pass.clear != CameraClearFlags::Nothing) {
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(vx, vy, vw, vh);
    gl::DepthMask(GL_TRUE);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (pass.clear == CameraClearFlags::SolidColor) {
      gl::ClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    gl::Clear(bits);
    gl::Disable(GL_SCISSOR_TEST);
  }
  // A camera with nothing in view only clears.
  if (pass.draws.empty() || !mesh_.id) return;

  const glm::mat4 view_projection = shake * pass.projection * pass.view;
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // The camera's view flips handedness (see Camera::worldToCameraMatrix): outward faces wind clockwise on
  // screen.
  gl::FrontFace(GL_CW);

  const FrameLight& light = frame.light;
  gl::UseProgram(mesh_.id);
  gl::Uniform1i(mesh_.texture, 0);
  gl::Uniform3f(mesh_.light_direction, light.direction.x, light.direction.y, light.direction.z);
  const float on = light.enabled ? 1.0f : 0.0f;
  gl::Uniform3f(mesh_.light_color, light.color.r * on, light.color.g * on, light.color.b * on);
  gl::Uniform3f(mesh_.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
  gl::Uniform3f(mesh_.ground, light.ground.r, light.ground.g, light.ground.b);
  gl::Uniform1i(mesh_.shadow_map, 1);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadow_map_);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::Uniform1i(mesh_.shadows, !shadow_ready_ ? 0 : light.soft ? 2 : 1);
  gl::Uniform1f(mesh_.shadow_strength, light.shadow_strength);
  gl::Uniform2f(mesh_.shadow_texel, 1.0f / kShadowSize, 1.0f / kShadowSize);
  gl::UniformMatrix4fv(mesh_.shadow_matrix, 1, GL_FALSE, glm::value_ptr(light.shadow_matrix));
  bool blending = false;
  for (const MeshDraw& d : pass.draws) {
    if (d.transparent != blending) {
      blending = d.transparent;
      if (blending) {
        gl::Enable(GL_BLEND);
        gl::DepthMask(GL_FALSE);
      } else {
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
      }
    }
    if (d.sprites >= 0) {
      DrawSprites(frame, frame.world_batches[static_cast<size_t>(d.sprites)], view_projection);
      gl::UseProgram(mesh_.id);
      gl::Enable(GL_CULL_FACE);
      continue;
    }
    if (blending) gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GpuMesh* m = d.mesh ? Upload(*d.mesh) : nullptr;
    if (!m || m->count == 0) continue;
    const glm::mat4 mvp = view_projection * d.model;
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    gl::UniformMatrix4fv(mesh_.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    gl::UniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(d.model));
    gl::UniformMatrix3fv(mesh_.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    gl::Uniform4f(mesh_.color, d.color.r, d.color.g, d.color.b, d.color.a);
    gl::Uniform1i(mesh_.lit, d.lit ? 1 : 0);
    const bool textured = d.texture.valid();
    gl::Uniform1i(mesh_.textured, textured ? 1 : 0);
    if (textured) {
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindTexture(GL_TEXTURE_2D, Texture(d.texture));
    }
    gl::BindVertexArray(m->vao);
    gl::DrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
  }
  gl::BindVertexArray(0);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
}

void GlBackend::DrawSprites(const Frame& frame, const SpriteBatch& batch, const glm::mat4& matrix) {
  if (batch.count == 0 || !batch.texture.valid()) return;
  gl::UseProgram(sprite_.id);
  gl::UniformMatrix4fv(sprite_.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
  gl::Uniform1i(sprite_.texture, 0);
  gl::Uniform1i(sprite_.coverage, batch.texture.alpha_only ? 1 : 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, Texture(batch.texture));
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  if (batch.additive) {
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (batch.clipped) {
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(static_cast<GLint>(batch.clip.x) + frame.left, static_cast<GLint>(batch.clip.y),
                static_cast<GLsizei>(batch.clip.z), static_cast<GLsizei>(batch.clip.w));
  } else {
    gl::Disable(GL_SCISSOR_TEST);
  }
  gl::BindVertexArray(sprite_vao_);
  gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
  gl::BindVertexArray(0);
  gl::Disable(GL_SCISSOR_TEST);
}

bool GlBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
  Settle();
  if (!drew_) {
    error = "no frame has been drawn yet";
    return false;
  }
  width = width_;
  height = height_;
  std::vector<uint8_t> bottom_up(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(left_, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  if (gl::GetError() != GL_NO_ERROR) {
    error = "the GL context could not read the picture back";
    return false;
  }
  rgba.resize(bottom_up.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(&bottom_up[static_cast<size_t>(height - 1 - y) * row], row,
                &rgba[static_cast<size_t>(y) * row]);
  }
  // The picture is opaque whatever the framebuffer kept in its alpha channel.
  for (size_t i = 3; i < rgba.size(); i += 4)
    rgba[i] = 255;
  return true;
}

}  // namespace

std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error) {
  auto backend = std::make_unique<GlBackend>();
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace engine
