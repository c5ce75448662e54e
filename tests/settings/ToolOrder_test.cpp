// The tool order screen as a user works it: removing and adding tools with the
// editing controls, dragging them by their move handles within and between the
// two sections, every change stored at once, and the editor's tool bar following
// at its next opening.

#include <functional>

#include "editor/EditorViewController.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Button.h"
#include "settings/SettingsFixture.h"
#include "settings/ToolOrderViewController.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

using Names = std::vector<std::string>;

// This is the order a fresh install stores: all fourteen tools active in this sequence and none
// disabled, as each case below expects for anything it leaves untouched.
const Names kAllTools = {"Color",  "Draw",   "Arrow", "Circle", "Rectangle", "Line", "Triangle",
                         "Number", "Rotate", "Curv",  "Text",   "Crop",      "Blur", "Focus"};

class ToolOrderTest : public SettingsTest {
 public:  // the steps of table-driven cases call the helpers
  // Goes home, then to Settings, then to Tool Orders on a fresh launch with its own preferences
  // folder, so each case starts from kAllTools.
  void openToolOrder() {
    launch();
    press("Settings");
    press("Tool Orders");
    ASSERT_NE(screen<ToolOrderViewController>(), nullptr);
  }
  ToolOrderViewController& toolOrder() const { return *screen<ToolOrderViewController>(); }
  // Searches the active list (section 0) before the disabled one (section 1). A name in neither
  // list fails the test and returns a default index path.
  IndexPath find(const std::string& name) const {
    const auto& lists = toolOrder().toolOrders();
    for (std::size_t s = 0; s < lists.size(); ++s)
      for (std::size_t r = 0; r < lists[s].toolNames.size(); ++r)
        if (lists[s].toolNames[r] == name) return {static_cast<int>(s), static_cast<int>(r)};
    ADD_FAILURE() << name << " is in neither list";
    return {};
  }
  void editing(bool on) {
    // Edit and Done are pressed only when the current mode differs from the one asked for, so
    // calling this twice is harmless.
    if (toolOrder().isEditingOn() != on) press(on ? "Edit" : "Done");
  }
  void remove(const std::string& name) {
    editing(true);
    // Scrolls the row into view so that its editing control can be found by label.
    row(find(name));
    press("Delete " + name);
    // The first press shows the row's delete button, and this second press confirms it.
    press("Delete");
  }
  void add(const std::string& name) {
    editing(true);
    row(find(name));
    // Adding needs no confirmation; the cases expect the tool at the end of the active list.
    press("Insert " + name);
  }
  // Drags the tool by its move handle until the finger is at `to` (window points).
  void drag(const std::string& name, Point to) {
    const Point handle = centerInWindow(*row(find(name)).reorderControl());
    // Keeps the handle's x and moves only vertically, in 20 steps, so the finger travels along the
    // rows.
    host_->drag(handle, {handle.x, to.y}, 20);
    wait(0.5);
  }
  // A point a little inside the top of the row now at `indexPath`.
  Point topOfRow(IndexPath indexPath) {
    const Rect r = table().convertRectToView(table().rectForRowAtIndexPath(indexPath), nullptr);
    // Five points below the row's top puts the finger in its upper part, so the dragged row takes
    // that row's place rather than the one after it.
    return {r.midX(), r.y() + 5};
  }
  // Dropping on the disabled header is expected to put the tool at row 0 of that section, as the
  // Focus case checks.
  Point middleOfHeader(int section) { return centerInWindow(*table().headerViewForSection(section)); }
  // Brings the disabled section's header into view before a drag toward it.
  void scrollToEnd() { table().setContentOffset(table().maximumContentOffset()); }
};

TEST_F(ToolOrderTest, EveryEditIsStoredAtOnce) {
  struct Case {
    const char* name;
    std::function<void(ToolOrderTest&)> steps;
    ToolOrder expected;
  };
  const auto without = [](Names names, const std::string& name) {
    std::erase(names, name);
    return names;
  };
  Names cropFirst = without(kAllTools, "Crop");
  cropFirst.insert(cropFirst.begin(), "Crop");
  // Each case is checked three ways after its steps: the stored order, the screen's two lists, and
  // the row counts. All three must agree.
  const std::vector<Case> cases = {
      {"remove Rotate", [](ToolOrderTest& t) { t.remove("Rotate"); }, {without(kAllTools, "Rotate"), {"Rotate"}}},
      {"add Rotate back: at the end, not at its old place",
       [](ToolOrderTest& t) {
         t.remove("Rotate");
         t.add("Rotate");
       },
       {[&] {
          Names n = without(kAllTools, "Rotate");
          n.push_back("Rotate");
          return n;
        }(),
        {}}},
      {"drag Crop to the top (browsing, no editing controls)",
       [](ToolOrderTest& t) {
         // Runs without pressing Edit first, since move handles show while browsing.
         t.drag("Crop", t.topOfRow({0, 0}));
       },
       {cropFirst, {}}},
      {"drag Focus into the disabled tools at row 0",
       [](ToolOrderTest& t) {
         // Removing Text first leaves the disabled section non-empty. Done ends editing before the
         // drag, and Focus then lands ahead of Text.
         t.remove("Text");
         t.press("Done");
         t.scrollToEnd();
         t.drag("Focus", t.middleOfHeader(1));
       },
       {without(without(kAllTools, "Text"), "Focus"), {"Focus", "Text"}}},
      {"remove all 14",
       [](ToolOrderTest& t) {
         // Emptying the active list moves every tool to the disabled list, in the order they were
         // removed.
         for (const std::string& name : kAllTools) t.remove(name);
       },
       {{}, kAllTools}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case relaunches onto a new preferences folder, so nothing one case stores is seen by
    // the next.
    openToolOrder();
    c.steps(*this);
    EXPECT_EQ(storedToolOrder(), c.expected);
    EXPECT_EQ(toolOrder().toolOrders()[0].toolNames, c.expected.activeTools);
    EXPECT_EQ(toolOrder().toolOrders()[1].toolNames, c.expected.disabledTools);
    // The rows show what is stored.
    EXPECT_EQ(table().numberOfRowsInSection(0), static_cast<int>(c.expected.activeTools.size()));
    EXPECT_EQ(table().numberOfRowsInSection(1), static_cast<int>(c.expected.disabledTools.size()));
  }
}

TEST_F(ToolOrderTest, EditShowsRemoveAndAddControlsAndDoneHidesThem) {
  openToolOrder();
  // Removing Blur gives section 1 a row whose controls can be checked.
  remove("Blur");
  press("Done");
  EXPECT_FALSE(toolOrder().isEditingOn());
  EXPECT_TRUE(canPress("Edit"));
  // Browsing: move handles only.
  EXPECT_EQ(row({0, 0}).editingControl(), nullptr);
  EXPECT_NE(row({0, 0}).reorderControl(), nullptr);
  EXPECT_EQ(row({1, 0}).editingControl(), nullptr);
  EXPECT_NE(row({1, 0}).reorderControl(), nullptr);

  press("Edit");
  EXPECT_TRUE(canPress("Done"));
  // While editing, a disabled tool offers an insert control instead of a delete control.
  EXPECT_EQ(row({1, 0}).editingControl()->accessibilityLabel(), "Insert Blur");
  // Scrolls the first row into view so its delete control can be found.
  row({0, 0});
  EXPECT_TRUE(canPress("Delete Color"));
  // Tapping a row's title selects nothing and changes nothing.
  press("Color");
  EXPECT_FALSE(table().indexPathForSelectedRow());
  EXPECT_EQ(storedToolOrder().activeTools.front(), "Color");
}

TEST_F(ToolOrderTest, TheEditorFollowsAtItsNextOpening) {
  openToolOrder();
  // Moves Crop to the top while browsing and disables Rotate while editing; Back and Done then
  // close settings.
  drag("Crop", topOfRow({0, 0}));
  remove("Rotate");
  press("Back");
  press("Done");
  ASSERT_EQ(Application::shared().topViewController(), Application::shared().rootViewController())
      << "the settings screen closed";

  const std::filesystem::path picture = dir_ / "picture.png";
  ASSERT_TRUE(ImageCodec::savePng(gradientImage(60, 40), picture.string()));
  // The picture is opened only after settings have closed, so the editor is built after the new
  // order is stored.
  ASSERT_TRUE(host_->app()->openPictureFile(picture));
  wait(0.5);
  auto* editor = screen<EditorViewController>();
  ASSERT_NE(editor, nullptr);
  std::vector<int> tags;
  // Collects the tool buttons' tags in the order they sit in the tab bar.
  for (const auto& v : editor->tabbarScrollView()->subviews())
    if (auto* b = dynamic_cast<Button*>(v.get())) tags.push_back(b->tag());
  EXPECT_EQ(tags, (std::vector<int>{12, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14}));
}

}  // namespace
}  // namespace lv::test
