// GlShaders: the GLSL ES 3.00 programs of the GL backend.
//   mesh:   one directional light plus ambient (or unlit), colour × optional picture;
//   sprite: vertex colour × picture, or × a coverage-only picture (glyphs) — particles and the UI.
// Pictures are uploaded top row first, so meshes (whose v runs up from the bottom) flip v here.
#pragma once

namespace engine::gl_shaders {

inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
uniform mat3 u_normal_matrix;
out vec3 v_normal;
out vec2 v_uv;
void main() {
  gl_Position = u_mvp * vec4(a_position, 1.0);
  v_normal = u_normal_matrix * a_normal;
  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);  // pictures are stored top row first
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform int u_textured;
uniform int u_lit;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
out vec4 o_color;
void main() {
  vec4 c = u_color;
  if (u_textured == 1) c *= texture(u_texture, v_uv);
  if (u_lit == 1) {
    float diffuse = max(dot(normalize(v_normal), -u_light_direction), 0.0);
    c.rgb *= u_ambient + u_light_color * diffuse;
  }
  o_color = c;
}
)";

inline constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = u_matrix * vec4(a_position, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  if (u_coverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  o_color = v_color * t;
}
)";

}  // namespace engine::gl_shaders
