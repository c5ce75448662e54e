#include "host/desktop/RendererChoice.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace lv {

namespace {

bool truthy(const char* value) { return value && *value && std::strcmp(value, "0") != 0; }

// Whether a graphics device for rendering is there: a DRM render node
// (renderD128, ...), or the proprietary NVIDIA driver's control device, which
// serves OpenGL without one.
bool hasGraphicsDevice(const std::filesystem::path& deviceFolder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(deviceFolder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("renderD")) return true;
  return std::filesystem::exists(deviceFolder.parent_path() / "nvidiactl", ec);
}

}  // namespace

RendererChoice::Choice RendererChoice::choose(const Environment& env, const std::filesystem::path& deviceFolder) {
  if (const char* named = env("GSK_RENDERER"); named && *named) return {};
  if (!truthy(env("LIBGL_ALWAYS_SOFTWARE")) && hasGraphicsDevice(deviceFolder)) return {};
  Choice choice{"cairo", {}};
  if (const char* flags = env("GDK_DEBUG"); !flags || !*flags) choice.gdkDebug = "gl-disable";
  return choice;
}

void RendererChoice::apply() {
  const Choice choice = choose([](const char* name) { return std::getenv(name); }, "/dev/dri");
  if (!choice.renderer.empty()) setenv("GSK_RENDERER", choice.renderer.c_str(), 0);
  if (!choice.gdkDebug.empty()) setenv("GDK_DEBUG", choice.gdkDebug.c_str(), 0);
}

}  // namespace lv
