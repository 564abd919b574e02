/*
 * Implements the render device on OpenGL 3.3 or OpenGL ES 3. Create... calls turn data into GL
 * objects filed under numeric ids, and the handles given out carry those ids. Drawing runs
 * BeginPass, then Clear, Draw and DrawQuads, then EndPass; both draw methods go through Prepare,
 * which sets the shader, uniforms, texture and fixed state. State remembers the bound program and
 * texture to skip repeated binds, so code that changes a binding must update or restore that
 * record. Present finally copies the screen target into the window.
 */
#include "engine/render/GLRenderDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, cbo = 0;
    GLsizei count = 0;
};

// Uniform locations stay -1 when the program has no such active uniform; Prepare tests for that
// before each upload.
struct GLShader {
    GLuint program = 0;
    GLint mvp = -1, model = -1, normal = -1, color = -1, params = -1, params2 = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1;
    GLint shadowVP = -1, heldVP = -1, shadowParams = -1, heldReceive = -1;
    unsigned lightingSeen = 0; // lighting generation last uploaded
};

struct GLTexture {
    GLuint name = 0;
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::Rgba8;
};

// A multisampled target has two framebuffers: draws go to `msaaFbo`, and EndPass resolves them
// into `fbo`, whose texture is what other draws sample. With one sample `fbo` serves for both and
// the msaa names stay 0.
struct GLTarget {
    int width = 0, height = 0, samples = 1;
    GLuint fbo = 0, texture = 0, depth = 0;                 // what is read back
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;       // drawn into when multisampled
};

/// The bound 2D texture filters linearly and clamps at its edges.
void LinearClamped() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The reported length counts the closing null and is 0 for an empty log, hence the minimum of one
// character; the resize then drops the null and anything after it.
std::string ShaderLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// Returns 0 with `error` filled on failure; the failed shader object is already deleted by then.
GLuint Compile(GLenum kind, const std::string& text, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + ShaderLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// One counter, `next`, numbers meshes, shaders, targets and textures alike. A texture and a target
// therefore never share an id, and Prepare can look up one texture handle in both maps. Ids start
// at 1, which leaves 0 to mean "none" in `screenTarget`.
struct GLRenderDevice::State {
    bool es = false;
    std::string version, renderer;
    GLint maxSamples = 1;
    std::uint32_t next = 0;
    std::unordered_map<std::uint32_t, GLMesh> meshes;
    std::unordered_map<std::uint32_t, GLShader> shaders;
    std::unordered_map<std::uint32_t, GLTarget> targets;
    std::unordered_map<std::uint32_t, GLTexture> textures;
    std::uint32_t screenTarget = 0;
    GLuint boundTexture = 0;
    FrameLighting lighting;
    FrameShadows shadows;
    unsigned lightingGeneration = 1;
    // Points into `targets`. Adding entries to an unordered_map does not move existing ones, so it
    // survives targets made during a pass; erasing its entry would leave it dangling, so
    // DestroyRenderTarget clears it.
    const GLTarget* passTarget = nullptr;
    Viewport defaultViewport;
    Viewport passViewport; ///< of the current pass: scissored draws are clipped inside it
    GLuint boundProgram = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0; ///< batches of quads, refilled each draw
    std::size_t quadIndexCapacity = 0;            ///< quads the index buffer holds
};

GLRenderDevice::GLRenderDevice(std::unique_ptr<GLContext> ctx) : context(std::move(ctx)), gl(std::make_unique<State>()) {}

std::unique_ptr<GLRenderDevice> GLRenderDevice::Create(std::unique_ptr<GLContext> ctx, std::string& error) {
    if (!ctx || !ctx->MakeCurrent()) {
        error = "the GL context cannot be made current";
        return nullptr;
    }
    std::unique_ptr<GLRenderDevice> device(new GLRenderDevice(std::move(ctx)));
    State& s = *device->gl;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!version) {
        error = "the GL context answers no version";
        return nullptr;
    }
    s.version = version;
    s.renderer = renderer ? renderer : "";
    s.es = s.version.rfind("OpenGL ES", 0) == 0;
    // Both "OpenGL ES 3.2 Mesa" and "4.5 (Core Profile) Mesa": the major number comes first or third.
    const char* digits = s.version.c_str() + (s.es ? 10 : 0);
    // "OpenGL ES " is 10 characters long, so "OpenGL ES 3.2 Mesa" is read from "3.2" and "4.5
    // (Core Profile) Mesa" from its start; atoi stops at the dot and gives 3 and 4.
    if (std::atoi(digits) < 3) {
        error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context is " + s.version;
        return nullptr;
    }
    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A mesh without colours of its own reads white for aColor.
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    return device;
}

GLRenderDevice::~GLRenderDevice() {
    // GL names mean something only in their own context, so it has to be current before anything
    // is deleted. If that fails, no GL object is touched.
    if (!context || !context->MakeCurrent()) return;
    for (auto& [id, m] : gl->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        if (m.cbo) glDeleteBuffers(1, &m.cbo);
    }
    for (auto& [id, p] : gl->shaders) glDeleteProgram(p.program);
    if (gl->quadVao) {
        glDeleteVertexArrays(1, &gl->quadVao);
        GLuint buffers[] = {gl->quadVbo, gl->quadIbo};
        glDeleteBuffers(2, buffers);
    }
    for (auto& [id, t] : gl->textures) glDeleteTextures(1, &t.name);
    for (auto& [id, t] : gl->targets) {
        glDeleteFramebuffers(1, &t.fbo);
        // Targets without multisampling hold 0 here and among the renderbuffers below; GL ignores
        // 0 when deleting.
        glDeleteFramebuffers(1, &t.msaaFbo);
        glDeleteTextures(1, &t.texture);
        GLuint rbs[] = {t.depth, t.msaaColor, t.msaaDepth};
        glDeleteRenderbuffers(3, rbs);
    }
}

std::string GLRenderDevice::description() const {
    return gl->version + " on " + gl->renderer + " (" + (context ? context->description() : "external context") + ")";
}

// Records the buffers and attribute layout in a vertex array object, so Draw only has to bind that
// one object. The vertices and indices are copied to GL, and `data` is not needed afterwards.
MeshHandle GLRenderDevice::CreateMesh(const MeshData& data) {
    context->MakeCurrent();
    GLMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The element buffer binding belongs to the bound vertex array. It must be made while `vao` is
    // bound, and `vao` must be unbound before another mesh's index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Without colours attribute 3 stays disabled, and the shader reads the constant white that
    // Create set.
    if (!data.colors.empty()) {
        glGenBuffers(1, &m.cbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.cbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.colors.size() * sizeof(Color)), data.colors.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Color)), nullptr);
    }
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    const std::uint32_t id = ++gl->next;
    gl->meshes[id] = m;
    return {id};
}

void GLRenderDevice::DestroyMesh(MeshHandle mesh) {
    auto it = gl->meshes.find(mesh.id);
    // Unknown ids are ignored, so destroying the same mesh twice does nothing the second time.
    if (it == gl->meshes.end()) return;
    context->MakeCurrent();
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    if (it->second.cbo) glDeleteBuffers(1, &it->second.cbo);
    gl->meshes.erase(it);
}

ShaderHandle GLRenderDevice::CreateShader(const ShaderSource& source, std::string& error) {
    context->MakeCurrent();
    // GLSL wants #version before everything else, so the sources must come without one; this is
    // where the same text is fitted to ES or desktop GL.
    const std::string prefix = gl->es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, prefix + source.vertex, error);
    if (!vs) return {};
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix + source.fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return {};
    }
    GLShader p;
    p.program = glCreateProgram();
    glAttachShader(p.program, vs);
    glAttachShader(p.program, fs);
    glLinkProgram(p.program);
    // The linked program keeps what it needs. Deleting the shaders here only marks them, and they
    // go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + ShaderLog(p.program, true);
        glDeleteProgram(p.program);
        return {};
    }
    p.mvp = glGetUniformLocation(p.program, "uMVP");
    p.model = glGetUniformLocation(p.program, "uModel");
    p.normal = glGetUniformLocation(p.program, "uNormalMatrix");
    p.color = glGetUniformLocation(p.program, "uColor");
    p.params = glGetUniformLocation(p.program, "uParams");
    p.params2 = glGetUniformLocation(p.program, "uParams2");
    // Setting a sampler needs its program in use. Afterwards the remembered program is put back,
    // so that `boundProgram` still tells the truth and Prepare does not skip a needed switch.
    if (GLint sampler = glGetUniformLocation(p.program, "uTexture"); sampler >= 0) {
        glUseProgram(p.program);
        glUniform1i(sampler, 0);
        glUseProgram(gl->boundProgram);
    }
    // Units 1 and 2 are the ones SetShadows binds its maps to; the two places must agree.
    for (auto [name, unit] : {std::pair{"uShadowMap", 1}, std::pair{"uHeldMap", 2}})
        if (GLint sampler = glGetUniformLocation(p.program, name); sampler >= 0) {
            glUseProgram(p.program);
            glUniform1i(sampler, unit);
            glUseProgram(gl->boundProgram);
        }
    p.shadowVP = glGetUniformLocation(p.program, "uShadowVP");
    p.heldVP = glGetUniformLocation(p.program, "uHeldVP");
    p.shadowParams = glGetUniformLocation(p.program, "uShadowParams");
    p.heldReceive = glGetUniformLocation(p.program, "uHeldReceive");
    p.lightDir = glGetUniformLocation(p.program, "uLightDir");
    p.lightColor = glGetUniformLocation(p.program, "uLightColor");
    p.ambient = glGetUniformLocation(p.program, "uAmbient");
    const std::uint32_t id = ++gl->next;
    gl->shaders[id] = p;
    return {id};
}

void GLRenderDevice::DestroyShader(ShaderHandle shader) {
    auto it = gl->shaders.find(shader.id);
    if (it == gl->shaders.end()) return;
    context->MakeCurrent();
    // GL may give a deleted program's number to a new one. If the old number stayed here, Prepare
    // would take the new program for already bound and not switch to it.
    if (gl->boundProgram == it->second.program) gl->boundProgram = 0;
    glDeleteProgram(it->second.program);
    gl->shaders.erase(it);
}

// Makes a colour texture with a framebuffer around it, and a second, multisampled framebuffer when
// more than one sample is granted. Depth is attached only to the framebuffer that is drawn into.
// On failure an empty handle comes back and `error` says why.
RenderTargetHandle GLRenderDevice::CreateRenderTarget(int width, int height, int samples, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "a render target needs a positive size, got " + std::to_string(width) + "x" + std::to_string(height);
        return {};
    }
    context->MakeCurrent();
    // Made in the middle of a pass (a UI texture drawn for the first time), it must not end the pass.
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    GLTarget t;
    t.width = width;
    t.height = height;
    // Asking for more samples than the driver offers quietly gives fewer: 8 becomes 4 where the
    // maximum is 4.
    t.samples = std::clamp(samples, 1, static_cast<int>(std::max(gl->maxSamples, 1)));
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    LinearClamped();
    glBindTexture(GL_TEXTURE_2D, 0);
    // The record must match the unbinding above, or Prepare could skip binding a texture that is
    // no longer bound.
    gl->boundTexture = 0;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    if (t.samples == 1) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The multisampled half is built only once the resolve half is complete; `status` then speaks
    // for the last framebuffer made.
    if (status == GL_FRAMEBUFFER_COMPLETE && t.samples > 1) {
        glGenFramebuffers(1, &t.msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
        GLuint rbs[2];
        glGenRenderbuffers(2, rbs);
        t.msaaColor = rbs[0];
        t.msaaDepth = rbs[1];
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msaaDepth);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    const std::uint32_t id = ++gl->next;
    // Stored before the status is judged, so that DestroyRenderTarget can free an incomplete
    // target like any other.
    gl->targets[id] = t;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        DestroyRenderTarget({id});
        error = "framebuffer incomplete (status " + std::to_string(status) + ")";
        return {};
    }
    return {id};
}

// A target whose only attachment is a depth texture. It lives in `targets` with one sample, so
// BeginPass draws straight into it and EndPass has nothing to resolve.
RenderTargetHandle GLRenderDevice::CreateShadowMap(int size, std::string& error) {
    if (size <= 0) {
        error = "a shadow map needs a positive size, got " + std::to_string(size);
        return {};
    }
    context->MakeCurrent();
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    GLTarget t;
    t.width = t.height = size;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of compared depths: each fetch is already a 2 × 2 blend of lit and shadowed.
    LinearClamped();
    // With comparison on, a shadow sampler in the shader gets the result of "reference depth <=
    // stored depth" instead of the depth itself: 1 where nothing nearer to the light was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl->boundTexture = 0;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading of colour are both switched off for
    // this framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    const std::uint32_t id = ++gl->next;
    gl->targets[id] = t;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        DestroyRenderTarget({id});
        error = "depth framebuffer incomplete (status " + std::to_string(status) + ")";
        return {};
    }
    return {id};
}

void GLRenderDevice::DestroyRenderTarget(RenderTargetHandle target) {
    auto it = gl->targets.find(target.id);
    if (it == gl->targets.end()) return;
    context->MakeCurrent();
    GLTarget& t = it->second;
    // Everything that refers to this target is cleared before it is erased: the pass pointer would
    // dangle, the texture number may be given out again, and with `screenTarget` at 0 later screen
    // passes go to the window's own framebuffer.
    if (gl->passTarget == &t) gl->passTarget = nullptr;
    if (gl->boundTexture == t.texture) gl->boundTexture = 0;
    if (gl->screenTarget == target.id) gl->screenTarget = 0;
    glDeleteFramebuffers(1, &t.fbo);
    if (t.msaaFbo) glDeleteFramebuffers(1, &t.msaaFbo);
    glDeleteTextures(1, &t.texture);
    GLuint rbs[] = {t.depth, t.msaaColor, t.msaaDepth};
    glDeleteRenderbuffers(3, rbs);
    gl->targets.erase(it);
}

namespace {

struct PixelFormat {
    GLint internal;
    GLenum format;
    int bytes;
};

// Any format other than R8 is treated as four 8-bit channels.
PixelFormat FormatOf(TextureFormat f) {
    return f == TextureFormat::R8 ? PixelFormat{GL_R8, GL_RED, 1} : PixelFormat{GL_RGBA8, GL_RGBA, 4};
}

} // namespace

// `pixels` may be null: GL then reserves the storage with undefined content, which UpdateTexture
// can fill later.
TextureHandle GLRenderDevice::CreateTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels,
                                            std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "a texture needs a positive size, got " + std::to_string(width) + "x" + std::to_string(height);
        return {};
    }
    context->MakeCurrent();
    GLTexture t{0, width, height, format};
    const PixelFormat pf = FormatOf(format);
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    // Rows are read without padding. A 3-pixel-wide R8 image has rows of 3 bytes; with GL's
    // default alignment of 4 each row after the first would start a byte too far on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, pf.internal, width, height, 0, pf.format, GL_UNSIGNED_BYTE, pixels);
    LinearClamped();
    // Puts back the texture Prepare believes is bound, so creating one between draws disturbs
    // nothing.
    glBindTexture(GL_TEXTURE_2D, gl->boundTexture);
    const std::uint32_t id = ++gl->next;
    gl->textures[id] = t;
    return {id};
}

// Replaces the whole picture at its original size and format, so `pixels` must hold width × height
// pixels: 4 bytes each for RGBA, 1 for R8. An unknown texture or null pixels change nothing.
void GLRenderDevice::UpdateTexture(TextureHandle texture, const std::uint8_t* pixels) {
    auto it = gl->textures.find(texture.id);
    if (it == gl->textures.end() || !pixels) return;
    context->MakeCurrent();
    const GLTexture& t = it->second;
    const PixelFormat pf = FormatOf(t.format);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, pf.format, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, gl->boundTexture);
}

void GLRenderDevice::DestroyTexture(TextureHandle texture) {
    auto it = gl->textures.find(texture.id);
    if (it == gl->textures.end()) return;
    context->MakeCurrent();
    if (gl->boundTexture == it->second.name) gl->boundTexture = 0;
    glDeleteTextures(1, &it->second.name);
    gl->textures.erase(it);
}

// The id is not checked here. BeginPass and Present look it up and act as if there were no screen
// target when it is not found.
void GLRenderDevice::SetScreenTarget(RenderTargetHandle canvas) { gl->screenTarget = canvas.id; }

// Clears the whole window to black and then copies the screen target into the `into` rectangle, so
// an `into` smaller than the window leaves black bars around the picture.
void GLRenderDevice::Present(int width, int height, const Viewport& into) {
    context->MakeCurrent();
    auto it = gl->targets.find(gl->screenTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Clears and blits both obey the scissor that the last pass left behind, and without this
    // would reach only that pass's area.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    // ReadPixels takes this as the size of the window when it is asked for no particular target.
    gl->defaultViewport = {0, 0, width, height};
    if (it == gl->targets.end()) return;
    const GLTarget& t = it->second;
    // Reads the resolved framebuffer, so a multisampled canvas shows what it held at its last
    // EndPass.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal size each pixel maps to one pixel and is copied exactly; any other size is
    // smoothed.
    const bool same = into.width == t.width && into.height == t.height;
    glBlitFramebuffer(0, 0, t.width, t.height, into.x, into.y, into.x + into.width, into.y + into.height,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Chooses the framebuffer and limits drawing to `viewport`. An empty handle means the screen: the
// screen target if there is one, else the window itself, whose viewport is then remembered for
// ReadPixels.
void GLRenderDevice::BeginPass(RenderTargetHandle target, const Viewport& viewport) {
    context->MakeCurrent();
    gl->passTarget = nullptr;
    GLuint fbo = 0;
    if (!target && gl->screenTarget && gl->targets.count(gl->screenTarget)) target = {gl->screenTarget};
    if (target) {
        auto it = gl->targets.find(target.id);
        if (it == gl->targets.end()) return;
        gl->passTarget = &it->second;
        // A multisampled target is drawn into through its msaa framebuffer; its texture gets the
        // picture only at EndPass.
        fbo = it->second.msaaFbo ? it->second.msaaFbo : it->second.fbo;
    } else {
        gl->defaultViewport = viewport;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    gl->passViewport = viewport;
    // Clears stay inside the camera's viewport.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
}

// A null `color` keeps the colours, and `depth` false keeps the depth.
void GLRenderDevice::Clear(const Color* color, bool depth) {
    GLbitfield bits = 0;
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the write masks. After a draw without depth writes the depth would not be
        // cleared unless the mask were opened again.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

void GLRenderDevice::SetLighting(const FrameLighting& lighting) {
    gl->lighting = lighting;
    // Nothing is uploaded here. Each shader compares this number with its own `lightingSeen` in
    // Prepare and uploads when they differ, so shaders that are not used cost nothing. New shaders
    // start at 0 and the counter at 1, which gives them their first upload.
    ++gl->lightingGeneration;
}

void GLRenderDevice::SetShadows(const FrameShadows& shadows) {
    gl->shadows = shadows;
    // Shadows share the lighting's counter, so either change uploads both groups of uniforms
    // again.
    ++gl->lightingGeneration;
    context->MakeCurrent();
    auto bind = [&](GLenum unit, RenderTargetHandle map) {
        auto it = gl->targets.find(map.id);
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, it == gl->targets.end() ? 0 : it->second.texture);
    };
    bind(GL_TEXTURE1, shadows.sunMap);
    bind(GL_TEXTURE2, shadows.heldMap);
    // Texture creation, updates and the `boundTexture` record all assume unit 0 is active, so it
    // has to be selected again.
    glActiveTexture(GL_TEXTURE0);
}

// Sets up all GL state for one draw and returns false when there is nothing to draw, because the
// shader is unknown or the clip area is empty. Callers bind their vertex array afterwards.
// `withMeshUniforms` is false for quads, whose corners carry colour and parameters themselves.
bool GLRenderDevice::Prepare(const DrawCall& call, bool withMeshUniforms) {
    auto shader = gl->shaders.find(call.shader.id);
    if (shader == gl->shaders.end()) return false;
    GLShader& p = shader->second;
    {
        // Wholly clipped away: nothing to set up.
        const DrawState& st = call.state;
        const Viewport& vp = gl->passViewport;
        // The clip is relative to the viewport's corner and cut to the viewport. With a viewport
        // from x 100, 200 wide, and a clip at 150, 100 wide, x0 is 250 and x1 is min(300, 350) =
        // 300, which leaves 50 pixels. The other branch is needed because the previous draw may
        // have narrowed the scissor.
        if (st.clip) {
            const int x0 = std::max(vp.x, vp.x + st.clipX), y0 = std::max(vp.y, vp.y + st.clipY);
            const int x1 = std::min(vp.x + vp.width, vp.x + st.clipX + st.clipWidth);
            const int y1 = std::min(vp.y + vp.height, vp.y + st.clipY + st.clipHeight);
            if (x1 <= x0 || y1 <= y0) return false;
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glScissor(vp.x, vp.y, vp.width, vp.height);
        }
    }
    if (gl->boundProgram != p.program) {
        glUseProgram(p.program);
        gl->boundProgram = p.program;
    }
    if (p.lightingSeen != gl->lightingGeneration) {
        const FrameLighting& l = gl->lighting;
        if (p.lightDir >= 0) glUniform3f(p.lightDir, l.lightDirection.x, l.lightDirection.y, l.lightDirection.z);
        if (p.lightColor >= 0) glUniform3f(p.lightColor, l.lightColor.r, l.lightColor.g, l.lightColor.b);
        if (p.ambient >= 0) glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
        const FrameShadows& s = gl->shadows;
        // A map counts only while its target still exists. The shader is told through 1 or 0 in
        // the first two shadow parameters.
        const bool sun = gl->targets.count(s.sunMap.id) && s.sunMap, held = gl->targets.count(s.heldMap.id) && s.heldMap;
        if (p.shadowVP >= 0) glUniformMatrix4fv(p.shadowVP, 1, GL_FALSE, s.sunViewProjection.m);
        if (p.heldVP >= 0) glUniformMatrix4fv(p.heldVP, 1, GL_FALSE, s.heldViewProjection.m);
        if (p.shadowParams >= 0)
            glUniform4f(p.shadowParams, sun ? 1.0f : 0.0f, held ? 1.0f : 0.0f, s.sunTexel, s.heldTexel);
        p.lightingSeen = gl->lightingGeneration;
    }
    // Meshes get the combined matrix and their own values. Quads get the view-projection alone, so
    // `call.model` has no effect on them and their corners must already be placed.
    if (withMeshUniforms) {
        const Matrix4x4 mvp = call.viewProjection * call.model;
        if (p.mvp >= 0) glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m);
        if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, call.model.m);
        if (p.normal >= 0) glUniformMatrix4fv(p.normal, 1, GL_FALSE, call.normalMatrix.m);
        if (p.color >= 0) glUniform4f(p.color, call.color.r, call.color.g, call.color.b, call.color.a);
        if (p.params >= 0) glUniform4f(p.params, call.params.x, call.params.y, call.params.z, call.params.w);
        if (p.heldReceive >= 0) glUniform1f(p.heldReceive, call.heldShadow ? 1.0f : 0.0f);
        if (p.params2 >= 0) glUniform4f(p.params2, call.params2.x, call.params2.y, call.params2.z, call.params2.w);
    } else if (p.mvp >= 0) {
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, call.viewProjection.m);
    }
    // The id is looked up among textures first, then among targets, whose colour texture can be
    // sampled like any other. An id found in neither binds 0. A call without a texture leaves the
    // last binding in place.
    if (call.texture) {
        GLuint name = 0;
        if (auto t = gl->textures.find(call.texture.id); t != gl->textures.end()) name = t->second.name;
        else if (auto rt = gl->targets.find(call.texture.id); rt != gl->targets.end()) name = rt->second.texture;
        if (name != gl->boundTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, name);
            gl->boundTexture = name;
        }
    }

    // From here on each setting is written in both of its cases, so nothing carries over from the
    // draw before.
    const DrawState& st = call.state;
    st.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    // Equal depths pass, so a surface drawn again at the same depth still shows.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(st.depthWrite ? GL_TRUE : GL_FALSE);
    if (st.blend == BlendMode::Alpha) {
        glEnable(GL_BLEND);
        // Colour is mixed by the source alpha, while alpha itself adds up: 0.5 drawn over an
        // opaque 1 gives 0.5 + 1 * 0.5 = 1, so an opaque target stays opaque. With the colour
        // factors used for alpha too, it would drop to 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (st.cull == CullMode::Back) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // Positive offsets push the written depth away from the viewer, more so on steep slopes; in a
    // depth map this keeps a surface from shadowing itself.
    if (st.depthBias) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.5f, 8.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Our meshes wind clockwise as seen from outside (left-handed world, Cross(b - a, c - a) outwards).
    glFrontFace(st.mirrored ? GL_CCW : GL_CW);
    return true;
}

// Draws a mesh or a range of its indices. An unknown mesh or shader is skipped without being
// counted, whereas a draw that is wholly clipped away still adds to `drawCalls`.
void GLRenderDevice::Draw(const DrawCall& call) {
    auto mesh = gl->meshes.find(call.mesh.id);
    if (mesh == gl->meshes.end() || !gl->shaders.count(call.shader.id)) return;
    ++drawCalls;
    if (!Prepare(call, true)) return;
    glBindVertexArray(mesh->second.vao);
    // An indexCount of 0 means the whole mesh, and firstIndex is then ignored. GL wants the start
    // in bytes: index 36 becomes 36 * 4 = 144.
    const GLsizei count = call.indexCount ? std::min(static_cast<GLsizei>(call.indexCount), mesh->second.count) : mesh->second.count;
    const std::size_t first = call.indexCount ? call.firstIndex : 0;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

// Draws all quads in one call, four corners each, given in order around the quad. Leftover corners
// are dropped: 10 corners make 2 quads.
void GLRenderDevice::DrawQuads(const DrawCall& call, const std::vector<QuadVertex>& corners) {
    const std::size_t quads = corners.size() / 4;
    if (quads == 0 || !gl->shaders.count(call.shader.id)) return;
    ++drawCalls;
    if (!Prepare(call, false)) return;
    State& s = *gl;
    // Made at the first use and kept until the device is destroyed. Attribute 1 stays disabled
    // because a QuadVertex supplies nothing for it here.
    if (!s.quadVao) {
        glGenVertexArrays(1, &s.quadVao);
        glBindVertexArray(s.quadVao);
        glGenBuffers(1, &s.quadVbo);
        glGenBuffers(1, &s.quadIbo);
        glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadIbo);
        const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, px)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, u)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, color)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, params)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, params2)));
    } else {
        glBindVertexArray(s.quadVao);
        // The vertex array brings back the index buffer but not the plain array buffer binding,
        // which the upload further down writes to.
        glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
    }
    // Quad 1 gets the indices 4, 5, 6, 4, 6, 7. Capacity at least doubles when it grows: after 10
    // quads, a batch of 12 makes room for 20, so slowly growing batches do not rebuild the buffer
    // each time.
    if (quads > s.quadIndexCapacity) {
        // The same pattern for every quad: made once for the most quads seen.
        const std::size_t capacity = std::max<std::size_t>(quads, 2 * s.quadIndexCapacity);
        std::vector<std::uint32_t> indices;
        indices.reserve(capacity * 6);
        for (std::size_t q = 0; q < capacity; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(static_cast<std::uint32_t>(q * 4) + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        s.quadIndexCapacity = capacity;
    }
    // A fresh store each time, so the driver need not wait for the last draw to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(QuadVertex)), corners.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Must be called before the target is sampled or read: with multisampling, its texture still holds
// the earlier picture until then. Only colour is resolved, not depth.
void GLRenderDevice::EndPass() {
    const GLTarget* t = gl->passTarget;
    if (t && t->msaaFbo) {
        // The blit obeys the scissor. It is switched off so that the whole target is resolved, not
        // just the area of the last draw.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t->msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->fbo);
        glBlitFramebuffer(0, 0, t->width, t->height, 0, 0, t->width, t->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->passTarget = nullptr;
}

// Copies a target, or the window for an empty handle, into `out` with the top row first. `out` is
// changed only when the read succeeds.
bool GLRenderDevice::ReadPixels(RenderTargetHandle target, Image& out) {
    context->MakeCurrent();
    int width = gl->defaultViewport.width, height = gl->defaultViewport.height;
    GLuint fbo = 0;
    if (target) {
        auto it = gl->targets.find(target.id);
        if (it == gl->targets.end()) return false;
        width = it->second.width;
        height = it->second.height;
        fbo = it->second.fbo;
    }
    if (width <= 0 || height <= 0) return false;
    // Drops errors left by earlier calls, so the check after the read speaks of this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // The cast comes first so that the product is worked out in size_t and cannot overflow an int.
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) return false;
    out.width = width;
    out.height = height;
    out.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first. With a height of 3, row 0 goes to row 2, row 1 stays, and
    // row 2 goes to row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row, bottomUp.data() + y * row, row);
    return true;
}

} // namespace engine
