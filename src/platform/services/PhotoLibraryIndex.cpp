#include "platform/services/PhotoLibraryIndex.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <vips/vips8>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureFormat.h"
#include "platform/runtime/PrivateFolder.h"

namespace lv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexName = "library-index.sqlite";
// Raised whenever the table changes shape; an index of another version is rebuilt.
constexpr int kSchemaVersion = 2;

struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
struct StmtFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

StmtPtr prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
  return StmtPtr(s);
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// One row of the index: a file as last seen. Files that are no picture are kept
// too (width 0), so they are not probed again until they change.
struct Row {
  int64_t size = 0;
  int64_t mtime = 0;
  double date = 0;
  int width = 0;
  int height = 0;
};

void removeIndex(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  fs::remove(fs::path(file.string() + "-journal"), ec);
}

// Writes what a fetch learnt in one transaction: the rows of files found gone
// are dropped, those of files read afresh put in.
void store(sqlite3* db, const std::vector<std::string>& gone, const std::map<std::string, Row>& changed) {
  if (!db || (gone.empty() && changed.empty())) return;
  exec(db, "BEGIN");
  if (StmtPtr del = prepare(db, "DELETE FROM files WHERE path = ?")) {
    for (const std::string& path : gone) {
      sqlite3_bind_text(del.get(), 1, path.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(del.get());
      sqlite3_reset(del.get());
    }
  }
  if (StmtPtr put = prepare(db, "INSERT OR REPLACE INTO files VALUES (?, ?, ?, ?, ?, ?)")) {
    for (const auto& [path, r] : changed) {
      sqlite3_bind_text(put.get(), 1, path.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(put.get(), 2, r.size);
      sqlite3_bind_int64(put.get(), 3, r.mtime);
      sqlite3_bind_double(put.get(), 4, r.date);
      sqlite3_bind_int(put.get(), 5, r.width);
      sqlite3_bind_int(put.get(), 6, r.height);
      sqlite3_step(put.get());
      sqlite3_reset(put.get());
    }
  }
  // A failed write (a read-only cache) loses only speed, never pictures.
  if (!exec(db, "COMMIT")) exec(db, "ROLLBACK");
}

// Opens the index and checks that it is ours and intact; anything else is thrown
// away and started afresh, since the files are the truth.
DbPtr openIndex(const fs::path& file) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db.get(), 2000);
      int version = -1;
      if (StmtPtr s = prepare(db.get(), "PRAGMA user_version"); s && sqlite3_step(s.get()) == SQLITE_ROW)
        version = sqlite3_column_int(s.get(), 0);
      bool intact = false;
      if (StmtPtr s = prepare(db.get(), "PRAGMA quick_check"); s && sqlite3_step(s.get()) == SQLITE_ROW)
        intact = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))) == "ok";
      if (intact && version == kSchemaVersion) return db;
      if (intact && version == 0 &&
          exec(db.get(),
               "CREATE TABLE IF NOT EXISTS files (path TEXT PRIMARY KEY, size INTEGER, mtime INTEGER, "
               "date REAL, width INTEGER, height INTEGER); PRAGMA user_version = 2"))
        return db;
    }
    db.reset();
    removeIndex(file);
  }
  return nullptr;
}

// Every row of the index by path. False when a row cannot be ours (no path, or
// a size that is no number): an index that passes SQLite's own check can still
// hold such rows, and then it is rebuilt rather than trusted.
bool readRows(sqlite3* db, std::map<std::string, Row>& known) {
  StmtPtr s = prepare(db, "SELECT path, size, mtime, date, width, height FROM files");
  if (!s) return false;
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT || sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER ||
        sqlite3_column_type(s.get(), 2) != SQLITE_INTEGER)
      return false;
    Row r{sqlite3_column_int64(s.get(), 1), sqlite3_column_int64(s.get(), 2), sqlite3_column_double(s.get(), 3),
          sqlite3_column_int(s.get(), 4), sqlite3_column_int(s.get(), 5)};
    known[reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))] = r;
  }
  return true;
}

// EXIF date and time ("YYYY:MM:DD HH:MM:SS", the camera's local time) in seconds
// since the epoch, read as this machine's local time.
std::optional<double> exifDate(const vips::VImage& header) {
  const char* field = "exif-ifd2-DateTimeOriginal";
  if (vips_image_get_typeof(header.get_image(), field) == 0) return std::nullopt;
  const char* text = nullptr;
  if (vips_image_get_string(header.get_image(), field, &text) != 0 || !text) {
    vips_error_clear();
    return std::nullopt;
  }
  std::tm tm{};
  const char* end = strptime(text, "%Y:%m:%d %H:%M:%S", &tm);
  if (!end || tm.tm_year < 0) return std::nullopt;
  tm.tm_isdst = -1;
  const time_t t = std::mktime(&tm);
  if (t == static_cast<time_t>(-1)) return std::nullopt;
  return static_cast<double>(t);
}

}  // namespace

PhotoLibraryIndex::PhotoLibraryIndex(const fs::path& cacheFolder) : file_(cacheFolder / kIndexName) {}

std::optional<PhotoAsset> PhotoLibraryIndex::probe(const fs::path& file, int64_t size, int64_t mtime) {
  ImageCodec::initialize();
  if (size <= 0) return std::nullopt;
  // Only the kinds of picture the app opens are assets; a header that declares
  // more pixels than the file can hold is damaged and left out too.
  const PictureFormat::Sniff sniff = PictureFormat::ofFile(file.string());
  if (!sniff.kind || sniff.declaredSizeImpossible) return std::nullopt;
  try {
    // Only the header is read here; the pixels wait for the thumbnail.
    const vips::VImage header = vips::VImage::new_from_file(file.c_str());
    PhotoAsset asset;
    asset.path = file;
    asset.fileSize = size;
    asset.modificationTime = mtime;
    asset.pixelWidth = header.width();
    asset.pixelHeight = header.height();
    int orientation = 1;
    if (vips_image_get_typeof(header.get_image(), VIPS_META_ORIENTATION) &&
        vips_image_get_int(header.get_image(), VIPS_META_ORIENTATION, &orientation) == 0 && orientation >= 5 &&
        orientation <= 8)
      std::swap(asset.pixelWidth, asset.pixelHeight);
    vips_error_clear();
    asset.creationDate = exifDate(header).value_or(static_cast<double>(mtime) / 1e9);
    if (asset.pixelWidth <= 0 || asset.pixelHeight <= 0) return std::nullopt;
    return asset;
  } catch (const vips::VError&) {
    vips_error_clear();
    return std::nullopt;
  }
}

void PhotoLibraryIndex::sortNewestFirst(std::vector<PhotoAsset>& assets) {
  std::sort(assets.begin(), assets.end(), [](const PhotoAsset& a, const PhotoAsset& b) {
    if (a.creationDate != b.creationDate) return a.creationDate > b.creationDate;
    return a.path < b.path;
  });
}

Result<std::vector<PhotoAsset>> PhotoLibraryIndex::fetchAssets(const fs::path& libraryFolder,
                                                               const CancelToken& cancel) {
  std::lock_guard lock(mutex_);
  probed_ = 0;
  std::error_code ec;
  const fs::path folder = fs::absolute(libraryFolder, ec).lexically_normal();
  if (!fs::is_directory(folder, ec)) return Error{"The photo library folder " + folder.string() + " does not exist."};
  if (fs::directory_iterator(folder, ec); ec)
    return Error{"The photo library folder " + folder.string() + " cannot be read."};

  // The index lists every picture of the library: only the user reads it.
  PrivateFolder::create(file_.parent_path());
  DbPtr db = openIndex(file_);
  std::map<std::string, Row> known;
  if (db && !readRows(db.get(), known)) {
    known.clear();
    db.reset();
    removeIndex(file_);
    db = openIndex(file_);
  }

  std::vector<PhotoAsset> assets;
  std::map<std::string, Row> changed;
  // One file as found now: from its row when unchanged, else read afresh. False
  // when there is no such file (any more); a path that cannot be looked at
  // (no permission) is no proof of that.
  const auto visit = [&](const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return errno != ENOENT && errno != ENOTDIR;
    if (!S_ISREG(st.st_mode)) return false;
    const int64_t size = st.st_size;
    const int64_t mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    auto row = known.find(p.native());
    if (row != known.end() && row->second.size == size && row->second.mtime == mtime) {
      if (row->second.width > 0)
        assets.push_back({p, size, mtime, row->second.date, row->second.width, row->second.height});
      known.erase(row);
      return true;
    }
    if (row != known.end()) known.erase(row);
    ++probed_;
    std::optional<PhotoAsset> asset = probe(p, size, mtime);
    Row fresh{size, mtime, 0, 0, 0};
    if (asset) {
      fresh = {size, mtime, asset->creationDate, asset->pixelWidth, asset->pixelHeight};
      assets.push_back(std::move(*asset));
    }
    changed[p.native()] = fresh;
    return true;
  };

  // Folder by folder: one that vanishes, or cannot be listed to its end, ends
  // only its own listing. Links to folders are not followed (no loops).
  std::vector<fs::path> folders{folder};
  bool cancelled = false;
  while (!folders.empty() && !cancelled) {
    const fs::path dir = std::move(folders.back());
    folders.pop_back();
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (cancel.isCancelled()) {
        cancelled = true;
        break;
      }
      const fs::path& p = it->path();
      if (p.filename().native().starts_with(".")) continue;
      std::error_code typeError;
      if (it->symlink_status(typeError).type() == fs::file_type::directory)
        folders.push_back(p);
      else
        visit(p);
    }
    ec.clear();
  }
  if (cancelled) {
    // What was read is kept; nothing is dropped.
    store(db.get(), {}, changed);
    return Error{"The reading of the photo library folder " + folder.string() + " was stopped."};
  }

  // The rows the walk did not reach: a file still there (its folder's listing
  // was cut short) counts as found; one whose path leads nowhere is gone.
  const std::string prefix = folder.native() + "/";
  std::vector<std::string> unreached;
  for (const auto& [path, row] : known)
    if (path.starts_with(prefix)) unreached.push_back(path);
  std::vector<std::string> gone;
  for (const std::string& path : unreached) {
    if (cancel.isCancelled()) break;
    if (!visit(path)) gone.push_back(path);
  }
  if (cancel.isCancelled()) {
    store(db.get(), {}, changed);
    return Error{"The reading of the photo library folder " + folder.string() + " was stopped."};
  }
  store(db.get(), gone, changed);
  sortNewestFirst(assets);
  return assets;
}

}  // namespace lv
