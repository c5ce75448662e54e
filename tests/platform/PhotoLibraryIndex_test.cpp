// The photo library's assets: what counts as a picture, their order, the index
// as a cache that is never trusted over the files, and the shared thumbnail cache.

#include "platform/services/PhotoLibraryIndex.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <vips/vips8>

#include "platform/runtime/PreferencesStore.h"
#include "platform/services/PhotoFetchResult.h"
#include "platform/services/PhotoLibraryAuthorization.h"
#include "platform/services/ThumbnailStore.h"
#include "support/FolderChurn.h"
#include "support/LibraryPictures.h"
#include "support/TempDir.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using test::writeLibraryPicture;

// A two-frame GIF, width × height a frame, with the modification time `mtime`.
void writeLibraryGif(const fs::path& file, long mtime, int width, int height) {
  fs::create_directories(file.parent_path());
  vips::VImage frame = vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)) + 90;
  vips::VImage frames = frame.join(frame + 100, VIPS_DIRECTION_VERTICAL).cast(VIPS_FORMAT_UCHAR).copy();
  frames.set("page-height", height);
  frames.gifsave(file.c_str());
  fs::last_write_time(file, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(mtime)));
}

void runSql(const fs::path& db, const char* sql) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
  sqlite3_close(raw);
}

std::vector<std::string> names(const std::vector<PhotoAsset>& assets) {
  std::vector<std::string> out;
  for (const PhotoAsset& a : assets) out.push_back(a.path.filename().string());
  return out;
}

class PhotoLibraryIndexTest : public ::testing::Test {
 protected:
  fs::path library() const { return dir_ / "library"; }
  std::vector<PhotoAsset> fetch() {
    auto assets = index_.fetchAssets(library());
    EXPECT_TRUE(assets) << assets.reason();
    return assets ? *assets : std::vector<PhotoAsset>{};
  }
  test::TempDir dir_;
  PhotoLibraryIndex index_{dir_ / "cache"};
};

TEST_F(PhotoLibraryIndexTest, PicturesComeNewestFirstByDateTakenElseModificationTimeTiesByPath) {
  writeLibraryPicture(library() / "old.jpg", 1'000'000);
  writeLibraryPicture(library() / "b-tie.jpg", 2'000'000);
  writeLibraryPicture(library() / "a-tie.jpg", 2'000'000);
  // Taken long ago, though written last: the date taken wins.
  writeLibraryPicture(library() / "sub" / "deep" / "taken.jpg", 3'000'000, 128, 64, 48, "1970:01:02 00:00:00");
  // Taken after everything else.
  writeLibraryPicture(library() / "new.jpg", 1'500'000, 128, 64, 48, "2030:06:01 12:00:00");
  EXPECT_EQ(names(fetch()), (std::vector<std::string>{"new.jpg", "a-tie.jpg", "b-tie.jpg", "old.jpg", "taken.jpg"}));
}

TEST_F(PhotoLibraryIndexTest, FilesThatAreNoPictureWeLoadAreLeftOut) {
  writeLibraryPicture(library() / "good.jpg", 1'000'000);
  fs::create_directories(library());
  std::ofstream(library() / "notes.txt") << "not a picture";
  std::ofstream(library() / "empty.jpg");
  std::ofstream(library() / "drawing.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
  {
    // The first bytes of a JPEG only: no header to read.
    std::ifstream in(library() / "good.jpg", std::ios::binary);
    std::string bytes(40, '\0');
    in.read(bytes.data(), 40);
    std::ofstream(library() / "cut.jpg", std::ios::binary) << bytes;
  }
  std::ofstream(library() / ".hidden.jpg") << "x";
  {
    // A JPEG whose header claims 16000 × 16000 over a few kilobytes of data.
    std::ifstream in(library() / "good.jpg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t frame = bytes.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    bytes.replace(frame + 5, 4, "\x3e\x80\x3e\x80");
    std::ofstream(library() / "lying.jpg", std::ios::binary) << bytes;
  }
  EXPECT_EQ(names(fetch()), (std::vector<std::string>{"good.jpg"}));
}

TEST_F(PhotoLibraryIndexTest, AGifIsAPictureOfItsFirstFrameWithAThumbnail) {
  writeLibraryGif(library() / "moving.gif", 1'000'000, 40, 30);
  const auto assets = fetch();
  ASSERT_EQ(names(assets), (std::vector<std::string>{"moving.gif"}));
  EXPECT_EQ(assets[0].pixelWidth, 40);
  EXPECT_EQ(assets[0].pixelHeight, 30);
  auto thumb = ThumbnailStore(dir_ / "thumbs").thumbnail(assets[0], 128);
  ASSERT_TRUE(thumb) << thumb.reason();
  EXPECT_EQ(thumb->pixelWidth(), 40);
  EXPECT_EQ(thumb->pixelHeight(), 30);
}

// The index is a cache: rows it cannot use, or rows an older version wrote with
// what it knew then, make it be built again from the files.
TEST_F(PhotoLibraryIndexTest, AnIndexWithRowsItCannotUseIsRebuilt) {
  const std::pair<const char*, const char*> cases[] = {
      {"a row without a path", "INSERT INTO files VALUES (NULL, 1, 1, 0, 10, 10)"},
      {"a size that is no number", "INSERT INTO files VALUES ('/x.jpg', 'big', 1, 0, 10, 10)"},
      {"an older version that took GIFs for no picture",
       "UPDATE files SET width = 0, height = 0 WHERE path LIKE '%.gif'; PRAGMA user_version = 1"},
  };
  writeLibraryPicture(library() / "photo.jpg", 2'000'000);
  writeLibraryGif(library() / "moving.gif", 1'000'000, 40, 30);
  for (const auto& [what, sql] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(names(fetch()), (std::vector<std::string>{"photo.jpg", "moving.gif"}));
    runSql(dir_ / "cache" / "library-index.sqlite", sql);
    EXPECT_EQ(names(fetch()), (std::vector<std::string>{"photo.jpg", "moving.gif"}));
    EXPECT_EQ(index_.filesProbedByLastFetch(), 2);
  }
  // It lists every picture of the library: only the user reads it.
  struct stat folder {};
  ASSERT_EQ(::stat((dir_ / "cache").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(PhotoLibraryIndexTest, PixelSizeIsAsShownForTurnedPictures) {
  writeLibraryPicture(library() / "turned.jpg", 1'000'000, 128, 64, 48, std::nullopt, 6);
  const auto assets = fetch();
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0].pixelWidth, 48);
  EXPECT_EQ(assets[0].pixelHeight, 64);
}

TEST_F(PhotoLibraryIndexTest, ARescanReadsOnlyChangedFilesAndADamagedIndexIsRebuilt) {
  for (int i = 0; i < 5; ++i) writeLibraryPicture(library() / ("p" + std::to_string(i) + ".jpg"), 1'000'000 + i);
  const auto first = fetch();
  EXPECT_EQ(index_.filesProbedByLastFetch(), 5);
  EXPECT_EQ(fetch(), first);
  EXPECT_EQ(index_.filesProbedByLastFetch(), 0);

  // A changed file is read again, even though the index knows its path.
  writeLibraryPicture(library() / "p0.jpg", 9'000'000);
  EXPECT_EQ(names(fetch()).front(), "p0.jpg");
  EXPECT_EQ(index_.filesProbedByLastFetch(), 1);

  // A deleted file leaves the fetch at once.
  fs::remove(library() / "p1.jpg");
  EXPECT_EQ(fetch().size(), 4u);

  std::ofstream(dir_ / "cache" / "library-index.sqlite", std::ios::trunc) << "garbage, not a database";
  EXPECT_EQ(fetch().size(), 4u);
  EXPECT_EQ(index_.filesProbedByLastFetch(), 4);
}

TEST_F(PhotoLibraryIndexTest, FoldersVanishingDuringTheWalkNeitherCutItShortNorCostRows) {
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 10; ++i)
      writeLibraryPicture(library() / ("f" + std::to_string(f)) / ("p" + std::to_string(i) + ".jpg"),
                          1'000'000 + 10 * f + i);
  ASSERT_EQ(fetch().size(), 40u);
  {
    test::FolderChurn churn(library());
    for (int round = 0; round < 50 || churn.rounds() < 5; ++round) {
      const size_t found = fetch().size();
      ASSERT_EQ(found, 40u) << "round " << round;
    }
  }
  // No row was lost on the way: nothing needs reading again.
  EXPECT_EQ(fetch().size(), 40u);
  EXPECT_EQ(index_.filesProbedByLastFetch(), 0);
}

TEST_F(PhotoLibraryIndexTest, AStoppedWalkKeepsTheRowsItDidNotReachAndAddsWhatItRead) {
  for (int f = 0; f < 3; ++f)
    for (int i = 0; i < 4; ++i)
      writeLibraryPicture(library() / ("f" + std::to_string(f)) / ("p" + std::to_string(i) + ".jpg"), 1'000'000 + i);
  ASSERT_EQ(fetch().size(), 12u);
  writeLibraryPicture(library() / "f1" / "fresh.jpg", 2'000'000);
  const CancelToken stopped;
  stopped.cancel();
  EXPECT_FALSE(index_.fetchAssets(library(), stopped));
  // Only the new picture is read: every row survived the stopped walk.
  EXPECT_EQ(names(fetch()).front(), "fresh.jpg");
  EXPECT_EQ(index_.filesProbedByLastFetch(), 1);
  EXPECT_EQ(fetch().size(), 13u);
}

TEST_F(PhotoLibraryIndexTest, AMissingFolderFailsAndAnEmptyOneHasNoAssets) {
  EXPECT_FALSE(index_.fetchAssets(dir_ / "nowhere"));
  fs::create_directories(library());
  EXPECT_TRUE(fetch().empty());
}

TEST_F(PhotoLibraryIndexTest, ThumbnailsAreStoredInTheSharedCacheAndMadeAgainWhenStale) {
  writeLibraryPicture(library() / "p.jpg", 1'000'000, 200, 1200, 900);
  auto asset = fetch().at(0);
  // A 174-pixel cell needs a short side of 174: 256 gives 192, 128 only 96.
  EXPECT_EQ(ThumbnailStore::sizeCovering(asset, {174, 174}), 256);
  EXPECT_EQ(ThumbnailStore::sizeCovering(asset, {90, 90}), 128);
  EXPECT_EQ(ThumbnailStore::sizeCovering(asset, {2000, 2000}), std::nullopt);

  ThumbnailStore store(dir_ / "thumbs");
  auto thumb = store.thumbnail(asset, 256);
  ASSERT_TRUE(thumb) << thumb.reason();
  EXPECT_EQ(thumb->pixelWidth(), 256);
  EXPECT_EQ(thumb->pixelHeight(), 192);
  const fs::path file = store.fileFor(asset, 256);
  EXPECT_EQ(file.parent_path().filename(), "large");
  vips::VImage stored = vips::VImage::new_from_file(file.c_str());
  EXPECT_STREQ(stored.get_string("png-comment-0-Thumb::URI"), ("file://" + asset.path.string()).c_str());
  EXPECT_STREQ(stored.get_string("png-comment-1-Thumb::MTime"), "1000000");

  // The picture changes: its old thumbnail no longer counts.
  writeLibraryPicture(library() / "p.jpg", 2'000'000, 10, 1200, 900);
  asset = fetch().at(0);
  thumb = store.thumbnail(asset, 256);
  ASSERT_TRUE(thumb);
  stored = vips::VImage::new_from_file(file.c_str());
  EXPECT_STREQ(stored.get_string("png-comment-1-Thumb::MTime"), "2000000");
  EXPECT_LT(stored.avg(), 40);
}

// Links planted at the names temporary files once had, in a folder others can
// write, never redirect a write: every temporary file is made exclusively under
// a random name.
TEST_F(PhotoLibraryIndexTest, LinksPlantedAtTemporaryNamesAreNeverWrittenThrough) {
  writeLibraryPicture(library() / "p.jpg", 1'000'000);
  const fs::path target = dir_ / "someone-elses";
  std::ofstream(target) << "theirs";
  const fs::path prefs = dir_ / "prefs", thumbs = dir_ / "thumbs" / "normal";
  fs::create_directories(prefs);
  fs::create_directories(thumbs);
  fs::create_symlink(target, prefs / "photos-access.tmp");
  fs::create_symlink(target, thumbs / (".lorvane-" + std::to_string(::getpid()) + "-0.png"));

  PreferencesStore::setDirectory(prefs);
  PhotoLibraryAuthorization::setStatus(PhotoAuthorizationStatus::Denied);
  auto thumb = ThumbnailStore(dir_ / "thumbs").thumbnail(fetch().at(0), 128);
  ASSERT_TRUE(thumb) << thumb.reason();
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
  EXPECT_EQ(PhotoLibraryAuthorization::storedStatus(), PhotoAuthorizationStatus::Denied);
  struct stat folder {};
  ASSERT_EQ(::stat(prefs.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  PreferencesStore::setDirectory(PreferencesStore::defaultDirectory());
}

TEST(PhotoFetchResultChangeDetails, NameRemovedInsertedAndChangedIndexes) {
  auto asset = [](const char* name, double date, int64_t size = 1) {
    return PhotoAsset{std::string("/l/") + name, size, 0, date, 10, 10};
  };
  const PhotoFetchResult before({asset("d", 4), asset("c", 3), asset("b", 2), asset("a", 1)});
  EXPECT_FALSE(PhotoFetchResultChangeDetails::between(before, before));

  const PhotoFetchResult after({asset("e", 5), asset("d", 4), asset("b", 2, 7), asset("a", 1)});
  auto d = PhotoFetchResultChangeDetails::between(before, after);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->hasIncrementalChanges);
  EXPECT_EQ(d->removedIndexes, (std::set<int64_t>{1}));
  EXPECT_EQ(d->insertedIndexes, (std::set<int64_t>{0}));
  EXPECT_EQ(d->changedIndexes, (std::set<int64_t>{2}));

  // Survivors in another order: no incremental changes, the grid reloads.
  const PhotoFetchResult shuffled({asset("a", 9), asset("d", 4), asset("c", 3), asset("b", 2)});
  EXPECT_FALSE(PhotoFetchResultChangeDetails::between(before, shuffled)->hasIncrementalChanges);
}

}  // namespace
}  // namespace lv
