#include "host/desktop/RendererChoice.h"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace {

bool isTrue(const char* value) {
  if (!value) return false;
  const std::string text(value);
  return text == "1" || text == "true" || text == "yes";
}

bool anyRenderNode() {
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

// Starts an OpenGL context on the default display and asks for the renderer's
// name. GTK's OpenGL renderer would start the same context moments later.
std::string displayOpenGLRendererName() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return {};
  GError* rawError = nullptr;
  const auto context = GObjectPtr<GdkGLContext>::adopt(gdk_display_create_gl_context(display, &rawError));
  const GErrorPtr createError(rawError);
  if (!context) return {};
  rawError = nullptr;
  const bool realized = gdk_gl_context_realize(context.get(), &rawError);
  const GErrorPtr realizeError(rawError);
  if (!realized) return {};
  gdk_gl_context_make_current(context.get());
  std::string name;
  if (const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) name = text;
  gdk_gl_context_clear_current();
  return name;
}

}  // namespace

bool isSoftwareOpenGL(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
    if (lower.find(software) != std::string::npos) return true;
  return false;
}

std::string chosenRenderer(const RendererFacts& facts) {
  if (facts.userRenderer && *facts.userRenderer) return {};
  if (isTrue(facts.forceSoftware) || !facts.hasRenderNode) return "cairo";
  const std::string name = facts.openGLRendererName ? facts.openGLRendererName() : std::string();
  // No OpenGL at all: GTK falls back to Cairo by itself.
  if (name.empty()) return {};
  return isSoftwareOpenGL(name) ? "cairo" : std::string();
}

std::string chooseRendererForDisplay() {
  RendererFacts facts;
  facts.userRenderer = std::getenv("GSK_RENDERER");
  facts.forceSoftware = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  facts.hasRenderNode = anyRenderNode();
  facts.openGLRendererName = &displayOpenGLRendererName;
  std::string renderer = chosenRenderer(facts);
  if (!renderer.empty()) g_setenv("GSK_RENDERER", renderer.c_str(), TRUE);
  return renderer;
}

}  // namespace lv
