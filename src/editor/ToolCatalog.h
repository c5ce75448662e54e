#pragma once
// The shape of the editor's tool catalogue: for each tool its tag (the number
// that names it everywhere: tool bar button, "EDITORSELECTEDCONTROL"), the name
// stored in the tool order, its icons for the iPad and for other devices, the
// words that name it to the user and to scripts, how a tap on it is dispatched,
// how its pad opens (placement, zoom, factory), how the editor treats the pad
// ("Apply", colour and width), and where the tool stands in the default order and
// the update migration. The rows themselves live above the tools
// (src/tools/ToolCatalogRows.cpp) and are installed at start-up, so the editor
// and the launch steps reach every tool through this table and ToolPad.

#include <span>
#include <string>
#include <vector>

#include "base/InitialSetupHelper.h"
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
  // Where the pad opens, the picture area's largest zoom while it is open, and
  // the factory that makes it.
  PadPlacement placement;
  double maximumZoom;
  PadFactory make;
  // The tag of the tool whose pad this tool opens too (0: a pad of its own).
  // The editor keeps one open pad per tag, so tools that share a pad (the shape
  // tools share the shape canvas) share its place.
  int sharesPadOf = 0;
  // A view tag the editor gives the pad (0: none).
  int padTag = 0;
  // The picture view takes the platform's blue behind the pad, for the rest of
  // the session (the shape canvas).
  bool blueBackdrop = false;
  // On the iPad's re-fit the pad is closed and opened again on the new
  // geometry (the crop view); otherwise a pad over the picture follows its frame.
  bool reopenOnRefit = false;
  // "Apply" takes the result of the open pad with the lowest priority; 0: the
  // pad gives nothing on "Apply" (a canvas hands its work over as it goes).
  int applyPriority = 0;
  // The pad follows the stored drawing colour and width as they change.
  bool takesColorAndWidth = false;
  // The colour panel: its button shows the drawing colour, and its panel hides
  // when the editor resets or a canvas is touched.
  bool isColorPanel = false;
  // The tool's place in the order written at first launch (1 is first; 0: not
  // in it).
  int defaultOrderPlace = 0;
  // The version of the app whose update brought the tool (none: it came with
  // the first launch's order). Every update migration appends such tools to the
  // active tools, oldest first, unless the stored order holds them already.
  const char* addedByUpdate = nullptr;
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
  // The row that is the colour panel, if any.
  static const ToolCatalogEntry* colorPanel();
  // The tag under which the editor keeps the tool's open pad: the tag of the
  // tool whose pad it shares, else its own.
  static int padSlot(const ToolCatalogEntry& tool) { return tool.sharesPadOf ? tool.sharesPadOf : tool.tag; }

  // The order written at first launch: the tools with a place in it, by place
  // (then tag); nothing disabled.
  static ToolOrder defaultToolOrder();
  // The tools every update migration appends, in the order it appends them:
  // by the version that brought them, then by tag.
  static std::vector<std::string> toolsAddedByUpdates();

  // A tool name's icon: its lower-case form followed by ".png" on the iPad, by
  // "_iPhone.png" elsewhere ("Curv" → "curv_iPhone.png").
  static std::string iconNameForToolName(const std::string& toolName, bool pad);
  // The tag of an icon name: its place in the device's icon column plus 1 (exact
  // match), or kNoTag.
  static int tagForIconName(const std::string& iconName, bool pad);
};

}  // namespace lv
