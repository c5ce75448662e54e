#pragma once
// Small picture files for photo library tests: JPEGs of one grey level with a
// chosen modification time and, optionally, an EXIF date taken.

#include <filesystem>
#include <optional>
#include <string>

namespace lv::test {

// Writes a width × height JPEG of grey `level` (0–255) at `file`, with the EXIF
// DateTimeOriginal `taken` ("YYYY:MM:DD HH:MM:SS") when given and the EXIF
// orientation `orientation` (1–8), and sets its modification time to
// `mtimeSeconds` since the epoch.
void writeLibraryPicture(const std::filesystem::path& file, long mtimeSeconds, int level = 128, int width = 64,
                         int height = 48, std::optional<std::string> taken = std::nullopt, int orientation = 1);

}  // namespace lv::test
