/*
 * Draws one fixed scene with plain OpenGL calls, doing the costly preparation once and leaving
 * each frame with little but binds, uniforms and draws. The Renderer constructor fills the vertex
 * buffer, links both programs, creates the shadow map and off-screen target, and computes the
 * matrices. Frame then draws the same vertices twice, first as depth from the light, then lit from
 * the camera, reading the depth just written. The context must be current for construction, Frame
 * and destruction, and Valid should be checked before the first Frame.
 */
#pragma once
// The floor of a rendered runner frame: the least a GL 3.3 program can do to draw what the game draws,
// written without any of the game's renderer. One static buffer of boxes standing on a ground plane
// (as many triangles as the game frame drew, one draw call), a depth-only shadow pass into a shadow
// map of the quality's size, one per-pixel lit pass (a directional light, the shadow map's four-tap
// lookup, linear fog) into an off-screen target, and the copy of that target to the window. The game's
// frame against this is what its culling, state changes, transparent queue, sky and UI cost on top.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

namespace BenchFloor {

// The compile status is not read here: a shader that failed to compile makes the link in Program
// fail, and it shows there.
inline GLuint Shader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

inline GLuint Program(const char* vertex, const char* fragment) {
    GLuint program = glCreateProgram();
    GLuint vs = Shader(GL_VERTEX_SHADER, vertex), fs = Shader(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion, so it lives on until its program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // Zero stands for a failed link and is what Valid tests for.
    return ok ? program : 0;
}

// Positions are already in world space, so the light matrix is the only transform. The buffer's
// normals and colours are not read in this pass.
constexpr const char* kDepthVert = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLight;
void main() { gl_Position = uLight * vec4(aPosition, 1.0); }
)";
// The body is empty because the rasteriser writes depth by itself and the shadow framebuffer has
// no colour attachment.
constexpr const char* kDepthFrag = R"(#version 330 core
void main() {}
)";
// Without a model matrix the normal can pass through unchanged. The world position goes along for
// the fog distance, and the light-space position for the shadow lookup.
constexpr const char* kLitVert = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProj, uLight;
out vec3 vNormal, vColor, vWorld;
out vec4 vShadow;
void main() {
    vNormal = aNormal;
    vColor = aColor;
    vWorld = aPosition;
    vShadow = uLight * vec4(aPosition, 1.0);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
// Light-space coordinates go from -1..1 to 0..1 to serve as both texture position and reference
// depth. The four taps sit half a texel off centre and are averaged: two lit taps give 0.5, which
// scales the diffuse part by 0.7. A surface facing the light gets a factor of 1.25 when lit and
// 0.77 in full shadow. Fog leaves the colour untouched up to 45 units from the camera, is half
// mixed at 102.5 and complete at 160.
constexpr const char* kLitFrag = R"(#version 330 core
in vec3 vNormal, vColor, vWorld;
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight, uCamera, uFogColor;
uniform float uTexel;
out vec4 oColor;
void main() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    float lit = 0.0;
    lit += texture(uShadowMap, p + vec3(-0.5, -0.5, 0.0) * uTexel);
    lit += texture(uShadowMap, p + vec3(0.5, -0.5, 0.0) * uTexel);
    lit += texture(uShadowMap, p + vec3(-0.5, 0.5, 0.0) * uTexel);
    lit += texture(uShadowMap, p + vec3(0.5, 0.5, 0.0) * uTexel);
    lit *= 0.25;
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    vec3 color = vColor * (0.45 + 0.8 * diffuse * mix(0.4, 1.0, lit));
    float fog = clamp((160.0 - length(vWorld - uCamera)) / 115.0, 0.0, 1.0);
    oColor = vec4(mix(uFogColor, color, fog), 1.0);
}
)";

// Owns its GL objects from constructor to destructor. The scene, camera and light are fixed at
// construction, so a different size or triangle count needs a new object.
class Renderer {
public:
    // Boxes for `triangles` triangles (12 each; the ground's two included) over 150 units of ground, seen
    // from behind and above as the runner's camera sees its road; a `shadowSize` shadow map.
    Renderer(glm::ivec2 size, int triangles, int shadowSize) : _size(size), _shadowSize(shadowSize) {
        // Nine floats per vertex: position, normal, colour. The attribute setup and the vertex
        // count below depend on this layout.
        std::vector<float> v;
        auto vertex = [&v](glm::vec3 p, glm::vec3 n, glm::vec3 c) {
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
        };
        // Splits the quad into triangles a-b-c and a-c-d. Corners must run clockwise as seen from
        // outside, because Frame treats clockwise faces as front and culls the rest.
        auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n, glm::vec3 color) {
            for (const glm::vec3& p : {a, b, c, a, c, d})
                vertex(p, n, color);
        };
        quad({-400, -0.5f, -50}, {-400, -0.5f, 750}, {400, -0.5f, 750}, {400, -0.5f, -50}, {0, 1, 0},
             {0.2f, 0.6f, 0.9f});
        // Small boxes in rows across the view, near to far (the order that hides the most), as the
        // game's frame is mostly small things (characters, trees, notes, gate posts) over the road.
        const int boxes = std::max(0, (triangles - 2) / 12);
        // The row count is rounded up so that a partly filled last row still counts. For 1000
        // triangles there are 83 boxes in 4 rows, which with the ground makes 998 triangles; the
        // remainder is dropped.
        const int columns = 24, rows = std::max(1, (boxes + columns - 1) / columns);
        for (int i = 0; i < boxes; ++i) {
            // Columns spread from x = -24 to 24. Integer division gives the row, so 4 rows start
            // at z = 2, 39, 76 and 113.
            const float x = -24.0f + 48.0f * static_cast<float>(i % columns) / (columns - 1);
            const float z = 2.0f + 148.0f * static_cast<float>(i / columns) / static_cast<float>(rows);
            // The box's bottom lies at the ground's height of -0.5.
            const glm::vec3 lo(x - 0.3f, -0.5f, z), hi(x + 0.3f, 0.4f, z + 0.6f);
            const glm::vec3 color(0.3f + 0.1f * static_cast<float>(i % 7), 0.7f, 0.4f);
            quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {0, 1, 0},
                 color);
            quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0},
                 color);
            quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {0, 0, -1},
                 color);
            quad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {0, 0, 1},
                 color);
            quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {-1, 0, 0},
                 color);
            quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0},
                 color);
        }
        // For the 998-triangle example this is 26946 floats / 9 = 2994 vertices.
        _vertices = static_cast<GLsizei>(v.size() / 9);
        glGenVertexArrays(1, &_vao);
        glBindVertexArray(_vao);
        glGenBuffers(1, &_vbo);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STATIC_DRAW);
        // Locations 0, 1 and 2 match the shaders' layout, at byte offsets 0, 12 and 24 in a stride
        // of 36.
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                                  reinterpret_cast<void*>(static_cast<size_t>(a) * 3 * sizeof(float)));
        }
        glBindVertexArray(0);

        _depth = Program(kDepthVert, kDepthFrag);
        _lit = Program(kLitVert, kLitFrag);

        glGenTextures(1, &_shadowMap);
        glBindTexture(GL_TEXTURE_2D, _shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        // Only level 0 exists, so the default mipmapped minification would leave the texture
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The sampler2DShadow lookup needs compare mode: it yields 1 where the fragment's depth is
        // at most the stored one, else 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &_shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
        // With no colour attachment, the draw and read buffers must be off for this framebuffer to
        // be complete in GL 3.3.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);

        glGenTextures(1, &_color);
        glBindTexture(GL_TEXTURE_2D, _color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        // Depth of the lit pass is never sampled, so a renderbuffer is enough.
        glGenRenderbuffers(1, &_depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &_target);
        glBindFramebuffer(GL_FRAMEBUFFER, _target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        const glm::vec3 camera(0.0f, 9.0f, -8.0f);
        _camera = camera;
        const glm::mat4 view = glm::lookAtLH(camera, glm::vec3(0.0f, 0.0f, 14.0f), glm::vec3(0, 1, 0));
        // The left-handed matrices make +z point ahead, and the NO variants give the -1..1 depth
        // range that OpenGL expects by default. The aspect ratio divides by size.y, which must not
        // be zero.
        _viewProj =
            glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(size.x) / size.y, 0.3f, 150.0f) *
            view;
        // The light's box around the shadowed stretch of road (60 units ahead).
        const glm::vec3 toLight = glm::normalize(glm::vec3(-0.4f, 1.0f, -0.5f));
        _toLight = toLight;
        const glm::vec3 centre(0.0f, 0.0f, 26.0f);
        // The light's eye stands 80 units from the centre, putting the centre midway in the 0..160
        // depth range.
        _light = glm::orthoLH_NO(-40.0f, 40.0f, -40.0f, 40.0f, 0.0f, 160.0f) *
                 glm::lookAtLH(centre + toLight * 80.0f, centre, glm::vec3(0, 1, 0));
    }

    ~Renderer() {
        // Deleting a zero name is ignored by OpenGL, so this also holds when a program failed to
        // link.
        GLuint textures[] = {_shadowMap, _color};
        glDeleteTextures(2, textures);
        GLuint fbos[] = {_shadowFbo, _target};
        glDeleteFramebuffers(2, fbos);
        glDeleteRenderbuffers(1, &_depthBuffer);
        glDeleteBuffers(1, &_vbo);
        glDeleteVertexArrays(1, &_vao);
        glDeleteProgram(_depth);
        glDeleteProgram(_lit);
    }

    // Covers the two programs only, not the framebuffers.
    bool Valid() const { return _depth && _lit; }

    // One frame: the shadow map, the lit pass into the target, the copy to the window.
    void Frame() {
        // The state both passes rely on is set anew each frame, so settings left by other drawing
        // in the context do not matter. The depth mask must be on for the depth clears to take
        // effect as well.
        glBindVertexArray(_vao);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);

        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        // The viewport follows the bound target: shadow map size here, picture size in the lit
        // pass.
        glViewport(0, 0, _shadowSize, _shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(_depth);
        glUniformMatrix4fv(glGetUniformLocation(_depth, "uLight"), 1, GL_FALSE, glm::value_ptr(_light));
        glDrawArrays(GL_TRIANGLES, 0, _vertices);

        glBindFramebuffer(GL_FRAMEBUFFER, _target);
        glViewport(0, 0, _size.x, _size.y);
        // The same colour as uFogColor below, so distant surfaces fade into the background without
        // an edge.
        glClearColor(0.75f, 0.82f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(_lit);
        glUniformMatrix4fv(glGetUniformLocation(_lit, "uViewProj"), 1, GL_FALSE, glm::value_ptr(_viewProj));
        glUniformMatrix4fv(glGetUniformLocation(_lit, "uLight"), 1, GL_FALSE, glm::value_ptr(_light));
        glUniform3fv(glGetUniformLocation(_lit, "uToLight"), 1, glm::value_ptr(_toLight));
        glUniform3fv(glGetUniformLocation(_lit, "uCamera"), 1, glm::value_ptr(_camera));
        glUniform3f(glGetUniformLocation(_lit, "uFogColor"), 0.75f, 0.82f, 0.9f);
        // One texel in texture coordinates, for example 1/1024 for a 1024-wide map, so the tap
        // offsets follow the map's size.
        glUniform1f(glGetUniformLocation(_lit, "uTexel"), 1.0f / static_cast<float>(_shadowSize));
        // Sampler value 0 refers to texture unit 0, where the shadow map is bound just below.
        glUniform1i(glGetUniformLocation(_lit, "uShadowMap"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _shadowMap);
        glDrawArrays(GL_TRIANGLES, 0, _vertices);

        glBindFramebuffer(GL_READ_FRAMEBUFFER, _target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination rectangles are equal, so pixels are copied one to one without
        // scaling.
        glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
    }

private:
    glm::ivec2 _size;
    int _shadowSize;
    // Shared by both passes, which therefore draw identical geometry.
    GLsizei _vertices = 0;
    GLuint _vao = 0, _vbo = 0, _depth = 0, _lit = 0;
    GLuint _shadowMap = 0, _shadowFbo = 0, _color = 0, _depthBuffer = 0, _target = 0;
    // Projection times view for the camera and for the light; the light's matrix must be the same
    // in both passes or the shadows would not line up.
    glm::mat4 _viewProj{1.0f}, _light{1.0f};
    // The direction to the light is stored at unit length, as the lit shader uses it without
    // normalising.
    glm::vec3 _toLight{0, 1, 0}, _camera{0.0f};
};

}  // namespace BenchFloor
