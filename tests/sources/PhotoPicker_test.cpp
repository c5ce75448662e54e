// The photo library picker of the gallery button in the headless host: the
// library's albums with counts and thumbnails, each album's grid newest first,
// picking, cancelling and going back, photo access, "Browse…" through a native
// chooser, and library changes while the picker shows.

#include <gtest/gtest.h>

#include <optional>

#include "editor/EditorViewController.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/screens/PhotoPickerAlbumsScreen.h"
#include "platform/screens/PhotoPickerGridScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "sources/HomeFixture.h"
#include "support/LibraryPictures.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

class PhotoPickerTest : public HomeTest {
 protected:
  // Clears any native chooser when each test ends, so the one installed by the "Browse…" test does
  // not carry into later tests; with none installed the albums offer no "Browse…" row, which the
  // first test checks.
  ~PhotoPickerTest() override { ImagePickerController::setNativeChooser({}); }

  fs::path library() const { return dir_ / "library"; }

  // Root: two pictures; "Trips" the newest of all; "b/Deep" the oldest. Grey
  // levels tell them apart.
  void writeLibrary() {
    // The second argument orders the pictures: 2'100'000 > 2'000'000 > 1'900'000 > 1'000'000 gives
    // beach, root1, root2, old in "All Photos"; the third is the grey level read back from
    // thumbnails, and the sizes let a picked picture be told from its 60 × 60 thumbnail.
    writeLibraryPicture(library() / "root1.jpg", 2'000'000, 40, 64, 48);
    writeLibraryPicture(library() / "root2.jpg", 1'900'000, 80, 64, 48);
    writeLibraryPicture(library() / "Trips" / "beach.jpg", 2'100'000, 200, 120, 90);
    writeLibraryPicture(library() / "b" / "Deep" / "old.jpg", 1'000'000, 120, 64, 48);
  }

  // Relaunches the app with `answer` as the stored access reply, so each call starts a fresh
  // picker whatever ran before.
  void openPicker(const std::string& answer = "granted") {
    launch("phone", true, DeviceOrientation::portrait, answer);
    host().wait(1);
    // The home screen's own answer on access comes first.
    if (host().findByLabel("Ok")) {
      ASSERT_TRUE(host().press("Ok"));
    }
    host().wait(0.5);
    ASSERT_TRUE(host().press("Photo Library"));
    // The albums, then their thumbnails.
    host().wait(1);
    host().wait(1);
  }

  ImagePickerController* picker() const { return ImagePickerController::visiblePicker(); }
  PhotoPickerAlbumsScreen* albums() const {
    // The albums screen is found at the front of the picker's stack, so it is still reachable
    // while an album's grid is pushed on top of it.
    return picker() ? dynamic_cast<PhotoPickerAlbumsScreen*>(picker()->viewControllers().front().get()) : nullptr;
  }
  PhotoPickerGridScreen* grid() const {
    // Whatever is on top is cast, so this is null while the albums screen itself is on top.
    return picker() ? dynamic_cast<PhotoPickerGridScreen*>(picker()->topViewController()) : nullptr;
  }

  // "title count" of each album row, in order.
  std::vector<std::string> albumRows() const {
    std::vector<std::string> out;
    TableView& table = *albums()->tableView();
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      TableViewCell* cell = table.cellForRowAtIndexPath({0, row});
      // Joins label and detail text, e.g. "library 2"; a row without a cell adds "?" so the list
      // still has one entry per row.
      out.push_back(cell ? cell->accessibilityLabel() + " " + cell->detailTextLabel()->text() : "?");
    }
    return out;
  }

  std::vector<std::string> cellNames() const {
    std::vector<std::string> out;
    CollectionView& cv = *grid()->collectionView();
    // Only visible items are listed, which covers an album only when all of its pictures fit on
    // screen, as the few pictures here do.
    for (const IndexPath& p : cv.indexPathsForVisibleItems())
      out.push_back(cv.cellForItemAtIndexPath(p)->accessibilityLabel());
    return out;
  }

  EditorViewController* editor() const {
    // A picked picture arrives as a presented navigation controller whose root is the editor;
    // anything else on top gives null, which the cancel test relies on.
    auto* nav = dynamic_cast<NavigationController*>(top());
    return nav ? dynamic_cast<EditorViewController*>(nav->viewControllers().front().get()) : nullptr;
  }
};

TEST_F(PhotoPickerTest, AlbumsListEveryPictureThenEachFolderAndATapPicksTheFullPicture) {
  writeLibrary();
  openPicker();
  ASSERT_NE(albums(), nullptr);
  // The root folder appears under its own name, "library"; a nested folder appears by its path
  // below the library, "b/Deep". Folder "b" holds no picture itself and gets no row.
  EXPECT_EQ(albumRows(), (std::vector<std::string>{"All Photos 4", "library 2", "b/Deep 1", "Trips 1"}));
  // Each row shows its newest picture: "All Photos" and "Trips" the beach.
  TableView& table = *albums()->tableView();
  // Row 0 "All Photos" and row 3 "Trips" show beach (200), row 1 root1 (40), row 2 old (120);
  // every thumbnail is 60 × 60 whatever the source size.
  for (auto [row, level] : {std::pair{0, 200}, {1, 40}, {2, 120}, {3, 200}}) {
    const Image thumb = table.cellForRowAtIndexPath({0, row})->imageView()->image();
    ASSERT_TRUE(thumb) << row;
    EXPECT_EQ(thumb.size(), (Size{60, 60})) << row;
    EXPECT_NEAR(pixelAt(thumb, 10, 10).r, level, 3) << row;
  }
  EXPECT_EQ(host().findByLabel("Browse\u2026"), nullptr) << "no native chooser here";

  // An album and back.
  ASSERT_TRUE(host().press("library"));
  host().wait(1);
  ASSERT_NE(grid(), nullptr);
  EXPECT_EQ(cellNames(), (std::vector<std::string>{"root1.jpg", "root2.jpg"}));
  ASSERT_TRUE(host().press("Back"));
  host().wait(1);
  EXPECT_EQ(picker()->topViewController(), albums());

  // Every picture, newest first; a tap hands over the picture at its full size.
  ASSERT_TRUE(host().press("All Photos"));
  host().wait(1);
  EXPECT_EQ(cellNames(), (std::vector<std::string>{"beach.jpg", "root1.jpg", "root2.jpg", "old.jpg"}));
  ASSERT_TRUE(host().press("beach.jpg"));
  host().wait(1);
  ASSERT_NE(editor(), nullptr);
  const Image picked = editor()->originalImage();
  // 120 × 90 is beach's own size, not its thumbnail's.
  EXPECT_EQ(picked.size(), (Size{120, 90}));
  EXPECT_NEAR(pixelAt(picked, 60, 45).r, 200, 3);
}

TEST_F(PhotoPickerTest, CancelInAnAlbumCancelsThePicker) {
  writeLibrary();
  openPicker();
  ASSERT_TRUE(host().press("Trips"));
  host().wait(1);
  // Cancel on an album's grid closes the whole picker rather than going back to the albums.
  ASSERT_TRUE(host().press("Cancel"));
  host().wait(1);
  EXPECT_EQ(top(), rootNavigation());
  EXPECT_EQ(editor(), nullptr);
}

TEST_F(PhotoPickerTest, WithoutAccessOrPicturesTheAlbumsSaySoInstead) {
  struct Case {
    const char* answer;
    bool pictures;
    const char* title;
  };
  // Denied and restricted hide the pictures that are there; a granted but empty library says "No
  // Photos" instead. Every case leaves the table without rows.
  for (const Case& c : {Case{"denied", true, "No Access to Photos"}, Case{"restricted", true, "No Access to Photos"},
                        Case{"granted", false, "No Photos"}}) {
    SCOPED_TRACE(c.answer);
    // Emptied and recreated each round, so the "No Photos" case finds an existing folder without
    // the previous round's pictures.
    fs::remove_all(library());
    fs::create_directories(library());
    if (c.pictures) writeLibrary();
    openPicker(c.answer);
    ASSERT_NE(albums(), nullptr);
    EXPECT_EQ(albums()->noteTitle(), std::optional<std::string>(c.title));
    EXPECT_EQ(albums()->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(host().findByLabel("All Photos"), nullptr);
  }
}

TEST_F(PhotoPickerTest, BrowseOpensTheNativeChooserWhoseFileIsPickedAndWhoseCancelKeepsThePicker) {
  writeLibrary();
  std::vector<ImagePickerRequest> requests;
  ImagePickerController::ChooserAnswer pending;
  // Records each request and keeps its answer callback, so the test decides when the chooser
  // closes and with what.
  ImagePickerController::setNativeChooser([&](const ImagePickerRequest& request, auto answer) {
    requests.push_back(request);
    pending = std::move(answer);
  });
  openPicker();
  ASSERT_TRUE(host().press("Browse\u2026"));
  ASSERT_EQ(requests.size(), 1u);
  // While an answer is still pending a second browse is refused.
  EXPECT_FALSE(picker()->browse()) << "the chooser is already open";
  // An empty answer is the chooser cancelled.
  pending(std::nullopt);
  host().wait(0.5);
  ASSERT_NE(picker(), nullptr) << "cancelling the chooser leaves the picker open";
  EXPECT_EQ(picker()->topViewController(), albums());

  // A picture from outside the library.
  const fs::path elsewhere = dir_ / "elsewhere" / "far.jpg";
  writeLibraryPicture(elsewhere, 1'000'000, 160, 30, 20);
  ASSERT_TRUE(host().press("Browse\u2026"));
  ASSERT_EQ(requests.size(), 2u);
  // A path outside the library is opened directly; its 30 × 20 size tells it from every library
  // picture.
  pending(elsewhere);
  host().wait(1);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->originalImage().size(), (Size{30, 20}));
}

TEST_F(PhotoPickerTest, PicturesAddedAndRemovedWhileThePickerShowsAppearAndDisappear) {
  writeLibrary();
  openPicker();
  ASSERT_TRUE(host().press("library"));
  host().wait(1);
  // new.jpg is the newest picture, root2 and the whole "b" folder with its only picture go.
  writeLibraryPicture(library() / "new.jpg", 2'200'000, 10);
  fs::remove(library() / "root2.jpg");
  fs::remove_all(library() / "b");
  host().wait(1);
  host().wait(1);
  EXPECT_EQ(cellNames(), (std::vector<std::string>{"new.jpg", "root1.jpg"}));
  ASSERT_TRUE(host().press("Back"));
  host().wait(1);
  // "All Photos" now counts new, root1 and beach; the "b/Deep" row is gone with its folder.
  EXPECT_EQ(albumRows(), (std::vector<std::string>{"All Photos 3", "library 2", "Trips 1"}));
}

}  // namespace
}  // namespace lv::test
