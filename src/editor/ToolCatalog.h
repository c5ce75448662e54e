#pragma once
// The shape of the editor's tool catalogue: for each tool its tag (the number
// that names it everywhere: tool bar button, "EDITORSELECTEDCONTROL"), the name
// stored in the tool order, its icons for the iPad and for other devices, the
// words that name it to the user and to scripts, how a tap on it is dispatched,
// and how its pad opens (role, placement, zoom, factory). The rows themselves
// live above the tools (src/tools/ToolCatalogRows.cpp) and are installed at
// start-up, so the editor reaches every tool through this table and ToolPad.

#include <span>
#include <string>

#include "editor/ToolPad.h"

namespace lv {

// What a tap on a tool's button does besides opening its pad.
enum class ToolDispatch {
  // Opens over whatever is open; editing mode with "Undo"; nothing remembered.
  overlay,
  // Closes every pad; editing mode with "Undo"; remembered as the tool to
  // reopen in the next session.
  drawing,
  // Refused while a drawing is unapplied; closes every pad; editing mode
  // without "Undo"; forgets the tool to reopen.
  guarded,
  // As guarded, but never refused.
  unguarded,
};

struct ToolCatalogEntry {
  int tag;
  const char* toolName;
  const char* padIcon;
  const char* phoneIcon;
  const char* spokenName;
  ToolDispatch dispatch;
  // The pad's kind (one open pad per role), where it opens, the picture area's
  // largest zoom while it is open, and the factory that makes it.
  PadRole role;
  PadPlacement placement;
  double maximumZoom;
  PadFactory make;
  // A view tag the editor gives the pad (0: none).
  int padTag = 0;
  // The picture view takes the platform's blue behind the pad, for the rest of
  // the session (the shape canvas).
  bool blueBackdrop = false;
  // On the iPad's re-fit the pad is closed and opened again on the new
  // geometry (the crop view); otherwise a pad over the picture follows its frame.
  bool reopenOnRefit = false;
};

class ToolCatalog {
 public:
  ToolCatalog() = delete;

  // What a button of a tool name outside the catalogue carries: a tag that no
  // tool has, so a tap on it does nothing.
  static constexpr int kNoTag = -1;

  // Makes `rows` the catalogue (tag order, tags 1 to n); the table must outlive
  // its use. Start-up installs the app's rows; tests may install their own.
  static void install(std::span<const ToolCatalogEntry> rows);
  // Every tool, in tag order; empty until rows are installed.
  static std::span<const ToolCatalogEntry> entries();
  static const ToolCatalogEntry* entryForTag(int tag);
  static const ToolCatalogEntry* entryForToolName(const std::string& toolName);

  // A tool name's icon: its lower-case form followed by ".png" on the iPad, by
  // "_iPhone.png" elsewhere ("Curv" → "curv_iPhone.png").
  static std::string iconNameForToolName(const std::string& toolName, bool pad);
  // The tag of an icon name: its place in the device's icon column plus 1 (exact
  // match), or kNoTag.
  static int tagForIconName(const std::string& iconName, bool pad);
};

}  // namespace lv
