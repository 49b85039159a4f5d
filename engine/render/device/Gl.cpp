/*
 * Wraps OpenGL ES calls for making objects, linking shaders and drawing to textures. A program is
 * built from one source compiled twice, once for each stage, and then has its samplers and uniform
 * blocks tied to fixed numbers. A surface is sized with Resize, made current with Begin, drawn on,
 * and resolved before its texture is blurred, stretched or read. These calls change GL's global
 * bindings and leave them changed, so the order of calls matters.
 */
#include "engine/render/device/Gl.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/render/device/Shaders.h"

namespace engine::gl {

namespace {

// One source serves both stages: only the vertex stage sees VERTEX defined. A failure throws out
// of the constructor of Program, whose handle then deletes the program and the shaders attached to
// it.
void AttachStage(unsigned program, GLenum stage, std::string_view source, std::string_view defines) {
    // GLSL ES wants the version on the very first line, so the macros and the common code come
    // after it.
    std::string text = stage == GL_VERTEX_SHADER ? "#version 300 es\n#define VERTEX\n" : "#version 300 es\n";
    // Splits at whitespace: "A B" becomes two define lines, and an empty list adds none.
    std::istringstream names{std::string(defines)};
    for (std::string name; names >> name;)
        text += "#define " + name + "\n";
    text.append(shaders::common).append(source);

    const GLuint shader = glCreateShader(stage);
    const char* start = text.c_str();
    glShaderSource(shader, 1, &start, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);  // It lasts as long as the program.

    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        throw std::runtime_error(std::string("A shader does not compile: ") + log.data());
    }
}

}  // namespace

// Except for programs, GL only reserves a name here; the object itself comes into being when the
// name is first bound.
unsigned Generate(Kind kind) {
    GLuint name = 0;
    switch (kind) {
    case Kind::Buffer:
        glGenBuffers(1, &name);
        break;
    case Kind::VertexArray:
        glGenVertexArrays(1, &name);
        break;
    case Kind::Texture:
        glGenTextures(1, &name);
        break;
    case Kind::Framebuffer:
        glGenFramebuffers(1, &name);
        break;
    case Kind::Renderbuffer:
        glGenRenderbuffers(1, &name);
        break;
    case Kind::Program:
        name = glCreateProgram();
        break;
    }
    return name;
}

void Delete(Kind kind, unsigned name) {
    switch (kind) {
    case Kind::Buffer:
        glDeleteBuffers(1, &name);
        break;
    case Kind::VertexArray:
        glDeleteVertexArrays(1, &name);
        break;
    case Kind::Texture:
        glDeleteTextures(1, &name);
        break;
    case Kind::Framebuffer:
        glDeleteFramebuffers(1, &name);
        break;
    case Kind::Renderbuffer:
        glDeleteRenderbuffers(1, &name);
        break;
    case Kind::Program:
        glDeleteProgram(name);
        break;
    }
}

// The unit stays active, so texture calls that follow, such as those in Resize, act on this
// texture. The shadow unit alone takes an array texture.
void Bind(Unit unit, unsigned texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(unit == ShadowUnit ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D, texture);
}

void BeginWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

// Colours are kept multiplied by alpha: red 1 at alpha 0.5 is cleared to 0.5. Surface::Read
// divides it out again.
void ClearColor(Color color) {
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Clearing obeys the depth mask, so with writes left off it would do nothing. The mask stays on
// afterwards.
void ClearDepth() {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void SetSampling(unsigned target, unsigned minify, unsigned magnify, unsigned wrap) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minify));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magnify));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
}

Program::Program(std::string_view source, std::string_view defines) {
    AttachStage(program, GL_VERTEX_SHADER, source, defines);
    AttachStage(program, GL_FRAGMENT_SHADER, source, defines);
    glLinkProgram(program);

    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        throw std::runtime_error(std::string("Shaders do not link: ") + log.data());
    }

    // Sampler uniforms are set on the program in use. A sampler missing from this variant has
    // location -1, which GL ignores, whereas a missing block has to be skipped by hand.
    Use();
    for (const auto& [sampler, unit] :
         {std::pair{"picture", PictureUnit}, {"shadowMap", ShadowUnit}, {"noise", NoiseUnit}, {"heights", HeightsUnit}})
        glUniform1i(glGetUniformLocation(program, sampler), unit);
    for (const auto& [block, binding] : {std::pair{"Frame", FrameBlock}, {"Skin", SkinBlock}, {"Slots", SlotBlock}})
        if (const GLuint index = glGetUniformBlockIndex(program, block); index != GL_INVALID_INDEX)
            glUniformBlockBinding(program, index, binding);
}

void Program::Use() const {
    glUseProgram(program);
}

void Program::Set(const char* uniform, float value) {
    glUniform1f(Locate(uniform), value);
}
void Program::Set(const char* uniform, Vec2 value) {
    glUniform2fv(Locate(uniform), 1, &value.x);
}
void Program::Set(const char* uniform, Vec3 value) {
    glUniform3fv(Locate(uniform), 1, &value.x);
}
void Program::Set(const char* uniform, Vec4 value) {
    glUniform4fv(Locate(uniform), 1, &value.x);
}
void Program::Set(const char* uniform, const Mat4& value) {
    glUniformMatrix4fv(Locate(uniform), 1, GL_FALSE, &value[0].x);
}

// Compares addresses, not text, so a buffer refilled with another name would get the first name's
// location. A missing uniform's -1 is remembered too, and GL ignores values set on it.
int Program::Locate(const char* uniform) {
    for (const auto& [name, location] : locations)
        if (name == uniform)
            return location;
    return locations.emplace_back(uniform, glGetUniformLocation(program, uniform)).second;
}

void Surface::Resize(int newWidth, int newHeight, int newSamples) {
    GLint mostSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &mostSamples);
    // Clamped before the comparison, so asking for 8 samples where the device has 4 matches the
    // stored 4 next time and keeps the picture. A request for 1 counts as 0, meaning no
    // multisampling.
    newSamples = newSamples > 1 ? std::min(newSamples, mostSamples) : 0;
    if (newWidth == width && newHeight == height && newSamples == samples)
        return;
    width = newWidth;
    height = newHeight;
    samples = newSamples;

    Bind(PictureUnit, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetSampling(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);

    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The attachments of a framebuffer must agree in sample count, so a multisampled depth buffer
    // goes with the sampled colour below and is detached here.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, samples > 0 ? 0U : depth);
    // The new storage has undefined contents until cleared.
    ClearColor(Color::Clear);
    if (samples == 0)
        return;

    glBindRenderbuffer(GL_RENDERBUFFER, sampledColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sampled);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampledColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

void Surface::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples > 0 ? sampled : resolved);
    glViewport(0, 0, width, height);
}

// Without multisampling, drawing went straight to the texture. Otherwise the resolved framebuffer
// is left bound, so drawing on needs Begin again.
void Surface::Resolve() const {
    if (samples == 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Changes only the read binding, so the copy lands in whatever framebuffer is bound for drawing.
void Surface::StretchOver(int targetWidth, int targetHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    glBlitFramebuffer(0, 0, width, height, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

// Each step halves the one before, and the way back overwrites each larger picture from the
// smaller. With three steps, 100x60 goes through 50x30, 25x15 and 13x8; rounding up keeps a side
// of 1 from reaching 0.
void Surface::Blur(std::span<Surface> steps) const {
    if (steps.empty())
        return;
    Surface& half = steps.front();
    half.Resize((width + 1) / 2, (height + 1) / 2, 0);
    CopyTo(half);
    half.Blur(steps.subspan(1));
    half.CopyTo(*this);
}

void Surface::CopyTo(const Surface& target) const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolved);
    StretchOver(target.width, target.height);
}

Picture Surface::Read() const {
    Picture picture(width, height);
    const std::span<std::uint8_t> pixels = picture.Pixels();
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    // GL returns the bottom row first, so rows are swapped end for end; the middle one of an odd
    // height stays.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height / 2; ++row)
        std::ranges::swap_ranges(pixels.subspan(row * stride, stride),
                                 pixels.subspan((height - 1 - row) * stride, stride));
    // Undoes the multiplication by alpha: 64 at alpha 128 becomes 127. Alpha 0 cannot be divided
    // by and 255 changes nothing, so both are skipped. The cap holds channels brighter than their
    // alpha to 255.
    for (std::size_t at = 0; at < pixels.size(); at += 4)
        if (const int alpha = pixels[at + 3]; alpha != 0 && alpha != 255)
            for (std::uint8_t& channel : pixels.subspan(at, 3))
                channel = static_cast<std::uint8_t>(std::min(channel * 255 / alpha, 255));
    return picture;
}

}  // namespace engine::gl
