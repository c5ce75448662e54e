// The home screen's photo grid in the headless host: the library newest first,
// tapping a cell into the editor, thumbnails that never land in a reused cell,
// the scroll tracking that slides the controls, pre-loading, access answers and
// library changes while the app runs.

#include "sources/PhotoGrid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/headless/ScriptRunner.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/PhotoLibraryAuthorization.h"
#include "platform/services/PhotoLibraryIndex.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "sources/HomeFixture.h"
#include "sources/PhotoGalleryCell.h"
#include "support/FolderChurn.h"
#include "support/LibraryPictures.h"
#include "support/PixelAssert.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

class PhotoGridTest : public HomeTest {
 protected:
  fs::path library() const { return dir_ / "library"; }
  // Pictures "p00.jpg" … newest first by name: p00 is the newest. Grey level
  // 3 × i tells them apart.
  void writePictures(int count) {
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "p%02d.jpg", i);
      writeLibraryPicture(library() / name, 2'000'000 - i, 3 * i);
    }
  }
  void launchWithAccess(const std::string& answer) { launch("phone", true, DeviceOrientation::portrait, answer); }
  PhotoGrid& grid() { return *home().photoGrid(); }
  CollectionView& collection() { return *grid().collectionView(); }
  // The file names of the visible cells, in grid order.
  std::vector<std::string> visibleNames() {
    std::vector<std::string> out;
    for (const IndexPath& p : collection().indexPathsForVisibleItems())
      out.push_back(collection().cellForItemAtIndexPath(p)->accessibilityLabel());
    return out;
  }
  AlertController* alert() { return dynamic_cast<AlertController*>(top()); }
  void scrollTo(double y) { collection().setContentOffset({0, y}); }
};

TEST_F(PhotoGridTest, TenPicturesShowNewestFirstAndATapOpensTheTappedOneUpright) {
  writePictures(10);
  // Taken before every other picture, though written last; turned a quarter.
  writeLibraryPicture(library() / "sub" / "turned.jpg", 3'000'000, 250, 64, 48, "1970:01:02 00:00:00", 6);
  launch("phone", true);
  host().wait(1);
  const std::vector<std::string> expected = {"p00.jpg", "p01.jpg", "p02.jpg", "p03.jpg", "p04.jpg",   "p05.jpg",
                                             "p06.jpg", "p07.jpg", "p08.jpg", "p09.jpg", "turned.jpg"};
  EXPECT_EQ(visibleNames(), expected);
  // The first row lies just below the navigation bar, 87 × 87 on this phone.
  const Rect first = collection().cellForItemAtIndexPath({0, 0})->convertRectToView(
      collection().cellForItemAtIndexPath({0, 0})->bounds(), nullptr);
  EXPECT_EQ(first, Rect(5, 69, 87, 87));
  // Each cell shows its own picture.
  auto* cell = dynamic_cast<PhotoGalleryCell*>(collection().cellForItemAtIndexPath({0, 5}));
  ASSERT_TRUE(cell && cell->photo()->image());
  EXPECT_NEAR(pixelAt(cell->photo()->image(), 2, 2).r, 15, 3);

  ASSERT_TRUE(host().press("turned.jpg"));
  host().wait(1);
  const Image picture = host().app()->editorTargetImage();
  ASSERT_TRUE(picture) << "the editor opened";
  EXPECT_EQ(picture.orientation(), Orientation::Up);
  EXPECT_EQ(picture.pixelWidth(), 48);
  EXPECT_EQ(picture.pixelHeight(), 64);
  EXPECT_NEAR(pixelAt(picture, 10, 10).r, 250, 3);
}

TEST_F(PhotoGridTest, TurningTheIPadReloadsTheGridWithTheColumnsOfTheNewWidth) {
  writePictures(14);
  launch("ipad", true);
  host().wait(1);
  // The frame of cell `item` in the window.
  auto frameOf = [&](int64_t item) {
    View* cell = collection().cellForItemAtIndexPath({0, item});
    return cell ? cell->convertRectToView(cell->bounds(), nullptr) : Rect();
  };
  // Upright: five columns of 768 / 5 - 6 = 147 points; the sixth picture starts the second row.
  EXPECT_EQ(frameOf(0).size, Size(147, 147));
  EXPECT_EQ(frameOf(4).origin.y, frameOf(0).origin.y);
  EXPECT_GT(frameOf(5).origin.y, frameOf(0).origin.y);

  host().rotate(true);
  host().wait(1);
  // Turned: six columns of 1024 / 6 - 6 = 164 points; the sixth picture joins the first row.
  EXPECT_EQ(frameOf(0).size, Size(164, 164));
  EXPECT_EQ(frameOf(5).origin.y, frameOf(0).origin.y);
  EXPECT_GT(frameOf(6).origin.y, frameOf(0).origin.y);
  EXPECT_EQ(visibleNames().front(), "p00.jpg");

  host().rotate(false);
  host().wait(1);
  EXPECT_EQ(frameOf(0).size, Size(147, 147)) << "back upright, back to five columns";
}

TEST_F(PhotoGridTest, APictureThatCannotBeDecodedSaysSoAndATapOnItIsSorry) {
  writePictures(2);
  writeLibraryPicture(library() / "cut.jpg", 3'000'000, 100, 1200, 900);
  fs::resize_file(library() / "cut.jpg", fs::file_size(library() / "cut.jpg") / 3);
  fs::create_directories(library());
  std::ofstream(library() / "readme.txt") << "no picture";
  launch("phone", true);
  // The fetch, the first thumbnails, then the second try for the damaged one.
  host().wait(1);
  host().wait(1);
  EXPECT_EQ(visibleNames(), (std::vector<std::string>{"cut.jpg", "p00.jpg", "p01.jpg"}));
  auto* cell = dynamic_cast<PhotoGalleryCell*>(collection().cellForItemAtIndexPath({0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->showsCannotShow());
  EXPECT_FALSE(dynamic_cast<PhotoGalleryCell*>(collection().cellForItemAtIndexPath({0, 1}))->showsCannotShow());

  ASSERT_TRUE(host().press("cut.jpg"));
  host().wait(1);
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->alertTitle(), "We're Sorry");
  EXPECT_EQ(alert()->message(), "We were unable to fetch image. Please try again.");
}

TEST_F(PhotoGridTest, ACellReusedBeforeItsThumbnailArrivesShowsOnlyItsLatestPicture) {
  writePictures(80);
  launch("phone", true);
  // No time passes: the first screen's thumbnails are still on their way when
  // the grid jumps on and its cells are filled again.
  scrollTo(1000);
  scrollTo(1400);
  host().wait(1);
  for (const IndexPath& p : collection().indexPathsForVisibleItems()) {
    auto* cell = dynamic_cast<PhotoGalleryCell*>(collection().cellForItemAtIndexPath(p));
    ASSERT_TRUE(cell->photo()->image()) << p;
    EXPECT_NEAR(pixelAt(cell->photo()->image(), 1, 1).r, 3 * p.row, 2) << p;
  }
}

TEST_F(PhotoGridTest, ScrollingDownSlidesTheControlsAwayAndUpBringsThemBack) {
  writePictures(80);
  launch("phone", true);
  host().wait(1);
  const double shownY = home().btnCamera()->frame().y();
  auto& state = HomeViewController::scrollState();
  scrollTo(20);
  grid().scrollViewWillBeginDragging(collection());
  for (double y : {40.0, 83.0}) scrollTo(y);
  EXPECT_FALSE(state.controlsHidden);
  scrollTo(84);
  EXPECT_TRUE(state.controlsHidden);
  host().wait(0.5);
  EXPECT_DOUBLE_EQ(home().btnCamera()->frame().y(), 667);
  // A new drag while hidden keeps the old start; going back up while still 64
  // past it brings the controls back.
  grid().scrollViewWillBeginDragging(collection());
  EXPECT_FLOAT_EQ(state.dragStartOffset, 20);
  scrollTo(200);
  scrollTo(90);
  EXPECT_FALSE(state.controlsHidden);
  host().wait(0.5);
  EXPECT_DOUBLE_EQ(home().btnCamera()->frame().y(), shownY);

  // Pulled down past the top: neither the controls nor the pre-loading change.
  const Rect preheat = grid().previousPreheatRect();
  scrollTo(-64);
  EXPECT_FALSE(state.controlsHidden);
  EXPECT_EQ(grid().previousPreheatRect(), preheat);
}

TEST_F(PhotoGridTest, PreloadingFollowsTheVisibleAreaOnlyWhenItMovedAThird) {
  writePictures(80);
  launch("phone", true);
  host().wait(1);
  auto& state = HomeViewController::scrollState();
  state.dragStartOffset = 1;  // as after a drag began
  scrollTo(300);
  const Rect preheat = grid().previousPreheatRect();
  EXPECT_DOUBLE_EQ(preheat.height(), 2 * collection().bounds().height());
  EXPECT_DOUBLE_EQ(preheat.midY(), collection().bounds().midY());
  const double third = collection().bounds().height() / 3;
  scrollTo(300 + third);  // exactly a third: not more
  EXPECT_EQ(grid().previousPreheatRect(), preheat);
  scrollTo(300 + third + 1);
  EXPECT_NE(grid().previousPreheatRect(), preheat);
}

TEST(PhotoGridDifference, AddedAndRemovedStripsOfTwoAreas) {
  struct Case {
    Rect oldRect, newRect;
    std::vector<Rect> added, removed;
  };
  const Case cases[] = {
      // Moving down: a strip below is added, one above removed.
      {{0, 0, 100, 200}, {0, 50, 100, 200}, {{0, 200, 100, 50}}, {{0, 0, 100, 50}}},
      // Moving up: the other way round.
      {{0, 50, 100, 200}, {0, 0, 100, 200}, {{0, 0, 100, 50}}, {{0, 200, 100, 50}}},
      // Apart: all of the new one added, all of the old one removed.
      {{0, 0, 100, 100}, {0, 500, 100, 100}, {{0, 500, 100, 100}}, {{0, 0, 100, 100}}},
      // Growing both ways.
      {{0, 50, 100, 100}, {0, 0, 100, 200}, {{0, 150, 100, 50}, {0, 0, 100, 50}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Rect> added, removed;
    PhotoGrid::computeDifferenceBetweenRectAndRect(
        c.oldRect, c.newRect, [&](const Rect& r) { removed.push_back(r); }, [&](const Rect& r) { added.push_back(r); });
    EXPECT_EQ(added, c.added) << c.oldRect << " -> " << c.newRect;
    EXPECT_EQ(removed, c.removed) << c.oldRect << " -> " << c.newRect;
  }
}

TEST_F(PhotoGridTest, DeniedAccessShowsTheAlertAndAnAnsweredAskFillsTheGrid) {
  writePictures(3);
  launchWithAccess("denied");
  host().wait(1);
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->alertTitle(), "Alert");
  EXPECT_EQ(alert()->message(), "Photos access permission denied. Please enable access from Settings.");
  EXPECT_EQ(collection().numberOfItemsInSection(0), 0);

  launchWithAccess("ask");
  host().wait(1);
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->alertTitle(), "\u201CLorvane\u201D Would Like to Access Your Photos");
  ASSERT_TRUE(host().press("Allow"));
  host().wait(1);
  EXPECT_EQ(visibleNames(), (std::vector<std::string>{"p00.jpg", "p01.jpg", "p02.jpg"}));
  EXPECT_EQ(PhotoLibraryAuthorization::storedStatus(), PhotoAuthorizationStatus::Authorized);
}

// A picture named on the command line (or dropped) while the access question
// is up waits for the answer, whatever it is: it is no read of the library.
TEST_F(PhotoGridTest, APictureFromOutsideWaitsForTheAccessAnswerAndThenOpens) {
  const fs::path outside = dir_ / "outside" / "named.jpg";
  fs::create_directories(outside.parent_path());
  writeLibraryPicture(outside, 1'000'000, 200, 30, 50);
  struct Case {
    const char* access;
    std::vector<std::string> answers;  // pressed in turn; the editor opens after the last
  };
  const Case cases[] = {{"ask", {"Allow"}}, {"ask", {"Don't Allow", "Ok"}}, {"denied", {"Ok"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.access) + " then " + c.answers.front());
    launchWithAccess(c.access);
    host().wait(1);
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(host().app()->openPictureFile(outside));
    for (const std::string& answer : c.answers) {
      host().wait(0.5);
      EXPECT_TRUE(host().app()->editorTargetImage().isNull()) << "the editor opened before " << answer;
      ASSERT_NE(alert(), nullptr);
      ASSERT_TRUE(host().press(answer));
    }
    host().wait(1);
    const Image opened = host().app()->editorTargetImage();
    ASSERT_FALSE(opened.isNull());
    EXPECT_EQ(opened.size(), (Size{30, 50}));
    EXPECT_TRUE(pixelNear(shownPixelAt(opened, 15, 25), {200, 200, 200, 255}, 4));
  }
}

TEST_F(PhotoGridTest, PicturesAddedAndRemovedWhileTheAppRunsAppearAndDisappear) {
  writePictures(6);
  launch("phone", true);
  host().wait(1);
  writeLibraryPicture(library() / "fresh.jpg", 2'500'000, 200);
  fs::remove(library() / "p02.jpg");
  host().wait(1);
  EXPECT_EQ(visibleNames(),
            (std::vector<std::string>{"fresh.jpg", "p00.jpg", "p01.jpg", "p03.jpg", "p04.jpg", "p05.jpg"}));
  // The last pictures go: the grid reloads as a whole.
  fs::remove(library() / "p04.jpg");
  fs::remove(library() / "p05.jpg");
  host().wait(1);
  EXPECT_EQ(visibleNames(), (std::vector<std::string>{"fresh.jpg", "p00.jpg", "p01.jpg", "p03.jpg"}));
  fs::remove_all(library());
  fs::create_directories(library());
  host().wait(1);
  EXPECT_TRUE(visibleNames().empty());
}

TEST_F(PhotoGridTest, FoldersChurningWhileTheAppScansNeverEmptyTheGridAndTheAppStillQuits) {
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 6; ++i)
      writeLibraryPicture(library() / ("f" + std::to_string(f)) / ("p" + std::to_string(i) + ".jpg"),
                          2'000'000 - 10 * f - i, 10 * f + i);
  launch("phone", true);
  host().wait(1);
  ASSERT_EQ(collection().numberOfItemsInSection(0), 24);
  PhotoAssetLibrary& photos = PhotoAssetLibrary::shared();
  {
    FolderChurn churn(library());
    // Each wait scans the library while folders come and go.
    for (int round = 0; round < 10 || churn.rounds() < 5; ++round) {
      host().wait(0.5);
      ASSERT_EQ(collection().numberOfItemsInSection(0), 24) << "round " << round;
    }
  }
  // One watch per folder (the library and its four), and every picture in the
  // index: a fetch of its own reads no file again.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (photos.watchedFolderCount() != 5 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(photos.watchedFolderCount(), 5u);
  PhotoLibraryIndex index(LibraryCache::indexFolder());
  auto assets = index.fetchAssets(library());
  ASSERT_TRUE(assets);
  EXPECT_EQ(assets->size(), 24u);
  EXPECT_EQ(index.filesProbedByLastFetch(), 0);

  // The app quits while folders churn: the watcher stops at once and gives
  // back its watches (the test's time-out catches a quit that hangs).
  FolderChurn churn(library());
  host().wait(0.5);
  host_.reset();
  EXPECT_EQ(photos.watchedFolderCount(), 0u);
  EXPECT_EQ(kernelWatchCount(), 0);
}

TEST_F(PhotoGridTest, APictureOnAnotherMachineIsDownloadedFirstAndAFailedCopySaysWhy) {
  writeLibraryPicture(library() / "far" / "remote.jpg", 2'000'000, 180);
  writeLibraryPicture(library() / "far" / "gone.jpg", 1'000'000, 90);
  CachingImageManager::markFolderRemote((library() / "far").string());
  launch("phone", true);
  host().wait(1);
  ASSERT_EQ(visibleNames(), (std::vector<std::string>{"remote.jpg", "gone.jpg"}));

  ASSERT_TRUE(host().press("remote.jpg"));
  host().wait(0.5);
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->alertTitle(), "Online Photo Library");
  EXPECT_EQ(alert()->actionTitles(), (std::vector<std::string>{"Cancel", "Download"}));
  ASSERT_TRUE(host().press("Download"));
  host().wait(1);
  const Image picture = host().app()->editorTargetImage();
  ASSERT_TRUE(picture) << "the editor opened on the copy";
  EXPECT_NEAR(pixelAt(picture, 3, 3).r, 180, 3);
  EXPECT_EQ(home().hud(), nullptr);
  host().wait(3);
  const Status cancelled = host().press("Cancel");
  ASSERT_TRUE(cancelled) << cancelled.reason() << host().dumpViews();
  host().wait(1);

  ASSERT_TRUE(host().press("gone.jpg"));
  host().wait(0.5);
  fs::remove(library() / "far" / "gone.jpg");
  ASSERT_TRUE(host().press("Download"));
  host().wait(1);
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->alertTitle(), "We're Sorry");
  EXPECT_FALSE(alert()->message().empty());
}

TEST_F(PhotoGridTest, TheGridScriptFindsTenPicturesNewestFirstAndOpensTheTappedOne) {
  writePictures(10);
  ASSERT_TRUE(ImageCodec::savePng(solidImage(40, 30, {1, 0, 0, 1}), (dir_ / "picture.png").string()));
  // A fresh host for the script, as `lorvane --script` has.
  host_ = std::make_unique<HeadlessHost>([] { return createLorvaneApp(); });
  std::ostringstream out;
  ScriptRunner runner(*host_, {dir_.path(), dir_.path()}, out);
  const Status s = runner.runFile(fs::path(LV_TEST_DATA) / ".." / "e2e" / "photo_grid.lvs");
  ASSERT_TRUE(s) << s.reason();
  // The dump lists the cells in grid order.
  const std::string dump = out.str();
  size_t at = 0;
  for (int i = 0; i < 10; ++i) {
    const std::string label = "label=\"p0" + std::to_string(i) + ".jpg\"";
    const size_t next = dump.find(label, at);
    ASSERT_NE(next, std::string::npos) << label << " in order";
    at = next;
  }
  auto target = ImageCodec::loadFile((dir_ / "shots" / "grid-target.png").string());
  ASSERT_TRUE(target);
  EXPECT_EQ(target->size(), Size(64, 48));
  EXPECT_NEAR(pixelAt(*target, 5, 5).r, 9, 3);
  EXPECT_TRUE(fs::exists(dir_ / "cache" / "library-index.sqlite"));
  EXPECT_FALSE(fs::is_empty(dir_ / "cache" / "thumbnails" / "normal"));
}

}  // namespace
}  // namespace lv::test
