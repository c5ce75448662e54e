/*
 * Groups a fetch's assets by parent folder into albums and titles each by its path relative to the
 * library folder. It sorts them with the library folder first and the rest by case-insensitive
 * title, then puts an album holding the whole fetch in front. A std::map keys the groups and
 * assets are appended in fetch order, so each album keeps the fetch's order.
 */
#include "platform/services/PhotoAlbum.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/core/Translate.h"

namespace lv {

namespace {

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The library folder under its own name; a subfolder by its path inside the
// library, so two folders of the same name in different places stay apart.
std::string titleFor(const std::filesystem::path& folder, const std::filesystem::path& library) {
  const std::filesystem::path relative = folder.lexically_relative(library);
  if (relative.empty() || relative == ".") {
    const std::string name = library.filename().string();
    return name.empty() ? library.string() : name;
  }
  // A folder outside the library, whose relative path climbs with "..", falls back to its bare
  // name; for example /other/Trips gives "Trips".
  if (relative.native().starts_with("..")) return folder.filename().string();
  return relative.generic_string();
}

}  // namespace

std::vector<PhotoAlbum> PhotoAlbum::albumsOf(const PhotoFetchResult& fetch,
                                             const std::filesystem::path& libraryFolder) {
  // As the index names its files: absolute, without "." or "..".
  std::error_code ec;
  std::filesystem::path library = std::filesystem::absolute(libraryFolder, ec).lexically_normal();
  // Drops a trailing separator so that "/home/u/Pictures/" and "/home/u/Pictures" name the same
  // library when titles and the library album are worked out.
  if (library.filename().empty() && library.has_parent_path()) library = library.parent_path();
  std::map<std::filesystem::path, std::vector<PhotoAsset>> byFolder;
  for (const PhotoAsset& asset : fetch.assets()) byFolder[asset.path.parent_path().lexically_normal()].push_back(asset);

  std::vector<PhotoAlbum> folders;
  for (auto& [folder, assets] : byFolder)
    folders.push_back({titleFor(folder, library), folder, PhotoFetchResult(std::move(assets))});
  const auto isLibrary = [&](const PhotoAlbum& a) {
    const auto relative = a.folder.lexically_relative(library);
    return relative.empty() || relative == ".";
  };
  std::stable_sort(folders.begin(), folders.end(), [&](const PhotoAlbum& a, const PhotoAlbum& b) {
    if (isLibrary(a) != isLibrary(b)) return isLibrary(a);
    const std::string la = lowered(a.title), lb = lowered(b.title);
    // Titles are compared ignoring case first; titles that differ only in case, such as "trips"
    // and "Trips", fall back to byte order, which puts "Trips" first.
    return la != lb ? la < lb : a.title < b.title;
  });

  std::vector<PhotoAlbum> albums;
  albums.push_back({_(kAllPhotosTitle), {}, fetch});
  for (auto& album : folders) albums.push_back(std::move(album));
  return albums;
}

}  // namespace lv
