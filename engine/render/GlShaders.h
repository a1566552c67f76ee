// GlShaders: the GLSL ES 3.00 programs of the GL backend.
//   mesh:   one directional light with its shadow map plus a hemisphere ambient (or unlit), colour ×
//           vertex colour × optional picture;
//   depth:  the shadow map's pass;
//   sprite: vertex colour × picture, or × a coverage-only picture (glyphs) — particles and the UI.
// Pictures are uploaded top row first, so meshes (whose v runs up from the bottom) flip v here.
#pragma once

namespace engine::gl_shaders {

inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_shadow_matrix;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadow;
void main() {
  gl_Position = u_mvp * vec4(a_position, 1.0);
  v_normal = u_normal_matrix * a_normal;
  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);  // pictures are stored top row first
  v_color = a_color;
  v_shadow = u_shadow_matrix * (u_model * vec4(a_position, 1.0));
}
)";

// Ambient: `u_ambient` from above, `u_ground` from below. Shadows: the shadow map holds the depth of the
// nearest caster seen from the light; a point farther than that (less a bias that grows as the surface
// turns from the light) is in shadow. With comparison sampling and linear filtering each tap already
// blends four texels; soft shadows average nine taps around the point.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadow_map;
uniform int u_textured;
uniform int u_lit;
uniform int u_shadows;  // 0 none, 1 one tap, 2 filtered
uniform float u_shadow_strength;
uniform vec2 u_shadow_texel;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_ground;
out vec4 o_color;
float Lightness(float facing) {
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = mix(0.004, 0.0015, facing);
  float sum = 0.0;
  if (u_shadows == 1) {
    sum = texture(u_shadow_map, vec3(p.xy, p.z - bias));
  } else {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        sum += texture(u_shadow_map, vec3(p.xy + (vec2(x, y) - 0.5) * u_shadow_texel * 1.5, p.z - bias));
    sum *= 0.25;
  }
  return 1.0 - (1.0 - sum) * u_shadow_strength;
}
void main() {
  vec4 c = u_color * v_color;
  if (u_textured == 1) c *= texture(u_texture, v_uv);
  if (u_lit == 1) {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_light_direction), 0.0);
    if (u_shadows != 0 && diffuse > 0.0) diffuse *= Lightness(diffuse);
    vec3 ambient = mix(u_ground, u_ambient, n.y * 0.5 + 0.5);
    c.rgb *= ambient + u_light_color * diffuse;
  }
  o_color = c;
}
)";

// The shadow map's pass: depth only.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
void main() {
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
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
