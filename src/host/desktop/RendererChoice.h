#pragma once
// Which of GTK's renderers draws the window. GTK's OpenGL renderer stays the
// default; where OpenGL can only be drawn in software (no graphics device this
// process can reach, or Mesa told to render in software), its start-up costs
// far more than it saves, and the window asks for GTK's Cairo renderer instead,
// and tells GDK to leave OpenGL unloaded (GDK otherwise starts it while
// opening the display, only to choose a visual). A renderer the user names in
// GSK_RENDERER always wins, and so do GDK debugging flags the user gives.
//
// Measured only where OpenGL is software-rendered (Mesa's llvmpipe under a
// virtual display): there the two bring the window up about half a second
// sooner. Machines with a real graphics processor keep OpenGL; they are
// untested here.

#include <filesystem>
#include <functional>
#include <string>

namespace lv {

class RendererChoice {
 public:
  // Reads an environment variable (nullptr when unset).
  using Environment = std::function<const char*(const char*)>;

  // What to set in the environment before GTK starts: the renderer to ask for
  // ("cairo", or empty to leave GTK's choice) and GDK's debugging flags
  // (empty to leave them). `env` is the process's environment, `deviceFolder`
  // where the kernel lists graphics devices (/dev/dri, with /dev beside it).
  struct Choice {
    std::string renderer;
    std::string gdkDebug;
  };
  static Choice choose(const Environment& env, const std::filesystem::path& deviceFolder);

  // Applies the choice for this process. Call before GTK starts and before any
  // other thread does: it may set GSK_RENDERER and GDK_DEBUG.
  static void apply();
};

}  // namespace lv
