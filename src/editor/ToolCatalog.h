#pragma once
// The editor's tools in one table: for each tool its tag (the number that names
// it everywhere: tool bar button, "EDITORSELECTEDCONTROL"), the name stored in the
// tool order, its icons for the iPad and for other devices, the words that name
// it to the user and to scripts, how a tap on it is dispatched, and the editor
// operation that opens its pad. Adding a tool is one row here.

#include <span>
#include <string>

namespace lv {

class EditorViewController;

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
  void (*open)(EditorViewController& editor);
};

class ToolCatalog {
 public:
  ToolCatalog() = delete;

  // What a button of a tool name outside the catalogue carries: a tag that no
  // tool has, so a tap on it does nothing.
  static constexpr int kNoTag = -1;

  // Every tool, in tag order (tags 1 to 14).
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
