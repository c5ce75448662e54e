#pragma once
// Which renderer GTK draws the window with. GTK's OpenGL renderer is the
// default; where OpenGL is drawn in software (no graphics card the driver can
// use, as under a virtual display), GTK's Cairo renderer starts faster and
// draws the same picture with less work. A user's own GSK_RENDERER always wins.

#include <functional>
#include <string>

namespace lv {

struct RendererFacts {
  const char* userRenderer = nullptr;   // GSK_RENDERER as the user set it, if at all
  const char* forceSoftware = nullptr;  // LIBGL_ALWAYS_SOFTWARE, if set
  bool hasRenderNode = false;           // a /dev/dri/renderD* node exists
  // The OpenGL renderer's name as the driver gives it (asked only when the
  // facts above leave it open); empty when OpenGL cannot be started.
  std::function<std::string()> openGLRendererName;
};

// The renderer to ask GTK for ("cairo"), or empty to leave GTK's choice alone.
std::string chosenRenderer(const RendererFacts& facts);

// Whether `name`, an OpenGL renderer's name, is a software rasteriser.
bool isSoftwareOpenGL(const std::string& name);

// Gathers the facts of this machine and display and sets GSK_RENDERER when the
// Cairo renderer is the better choice. Call after GTK has opened the display
// and before the first window is realized. Returns the renderer set, if any.
std::string chooseRendererForDisplay();

}  // namespace lv
