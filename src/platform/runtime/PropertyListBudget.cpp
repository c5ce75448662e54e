#include "platform/runtime/PropertyListBudget.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace lv {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr size_t kTrailerSize = 32;

Error tooDeep() { return Error{"property list nested too deeply"}; }
Error tooLarge() { return Error{"property list expands to too many values"}; }
Error damaged() { return Error{"damaged binary property list"}; }

class BinaryWalk {
 public:
  explicit BinaryWalk(std::span<const uint8_t> bytes) : b_(bytes) {}

  Status run() {
    if (b_.size() < kBinaryMagic.size() + kTrailerSize) return damaged();
    const size_t trailer = b_.size() - kTrailerSize;
    offsetSize_ = b_[trailer + 6];
    refSize_ = b_[trailer + 7];
    const uint64_t objects = number(trailer + 8, 8);
    const uint64_t root = number(trailer + 16, 8);
    tableOffset_ = number(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return damaged();
    if (tableOffset_ < kBinaryMagic.size() || tableOffset_ > trailer) return damaged();
    if (objects == 0 || objects > (trailer - tableOffset_) / offsetSize_ || root >= objects) return damaged();
    objects_ = objects;

    // Every reference becomes a node of its own in the library's tree, so the
    // walk follows each one (depth first, on a stack of our own).
    std::vector<std::pair<uint64_t, int>> pending{{root, 0}};
    uint64_t nodes = 1;
    while (!pending.empty()) {
      const auto [index, depth] = pending.back();
      pending.pop_back();
      if (depth > PropertyListBudget::kMaxDepth) return tooDeep();
      const uint64_t at = objectOffset(index);
      if (at == 0) return damaged();
      const uint8_t marker = b_[at];
      const int type = marker >> 4;
      // Arrays (0xA), sets (0xC) and dictionaries (0xD, keys then values).
      if (type != 0xA && type != 0xC && type != 0xD) continue;
      uint64_t count = marker & 0x0F;
      uint64_t refs = at + 1;
      if (count == 0x0F) {
        if (refs >= tableOffset_ || (b_[refs] >> 4) != 1) return damaged();
        const int width = 1 << (b_[refs] & 0x0F);
        if (width > 8 || refs + 1 + width > tableOffset_) return damaged();
        count = number(refs + 1, width);
        refs += 1 + width;
      }
      const uint64_t children = type == 0xD ? 2 * count : count;
      if (count > tableOffset_ || children > (tableOffset_ - refs) / refSize_) return damaged();
      nodes += children;
      if (nodes > PropertyListBudget::kMaxNodes) return tooLarge();
      for (uint64_t k = 0; k < children; ++k) pending.emplace_back(number(refs + k * refSize_, refSize_), depth + 1);
    }
    return ok();
  }

 private:
  uint64_t number(uint64_t at, int width) const {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | b_[at + i];
    return value;
  }
  // Where object `index` starts, or 0 when that is not inside the objects.
  uint64_t objectOffset(uint64_t index) const {
    if (index >= objects_) return 0;
    const uint64_t at = number(tableOffset_ + index * offsetSize_, offsetSize_);
    return at >= kBinaryMagic.size() && at < tableOffset_ ? at : 0;
  }

  std::span<const uint8_t> b_;
  int offsetSize_ = 0;
  int refSize_ = 0;
  uint64_t objects_ = 0;
  uint64_t tableOffset_ = 0;
};

// Counts elements and their nesting while skipping what holds no elements
// (comments, processing instructions, character data, the document type).
// Closing tags must match what they close, so stray ones cannot hide depth.
class XmlWalk {
 public:
  explicit XmlWalk(std::span<const uint8_t> bytes) : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}

  Status run() {
    // <plist> and the element of the top value sit above depth 0.
    constexpr size_t kMaxElementDepth = PropertyListBudget::kMaxDepth + 2;
    uint64_t nodes = 0;
    size_t at = 0;
    while ((at = text_.find('<', at)) != std::string_view::npos) {
      const std::string_view rest = text_.substr(at);
      if (rest.starts_with("<!--")) {
        if (!skipPast(at, "-->")) return malformed();
      } else if (rest.starts_with("<![CDATA[")) {
        if (!skipPast(at, "]]>")) return malformed();
      } else if (rest.starts_with("<?")) {
        if (!skipPast(at, "?>")) return malformed();
      } else if (rest.starts_with("<!")) {
        if (!skipDeclaration(at)) return malformed();
      } else if (rest.starts_with("</")) {
        const size_t end = text_.find('>', at);
        if (end == std::string_view::npos) return malformed();
        const std::string_view name = nameAt(at + 2, end);
        if (open_.empty() || open_.back() != name) return malformed();
        open_.pop_back();
        at = end + 1;
      } else {
        const size_t end = tagEnd(at);
        if (end == std::string_view::npos) return malformed();
        if (++nodes > PropertyListBudget::kMaxNodes) return tooLarge();
        if (text_[end - 1] != '/') {
          open_.push_back(nameAt(at + 1, end));
          if (open_.size() > kMaxElementDepth) return tooDeep();
        }
        at = end + 1;
      }
    }
    return ok();
  }

 private:
  static Error malformed() { return Error{"malformed XML property list"}; }

  bool skipPast(size_t& at, std::string_view end) {
    const size_t found = text_.find(end, at);
    if (found == std::string_view::npos) return false;
    at = found + end.size();
    return true;
  }
  // <!DOCTYPE ...> with an internal subset in brackets that may hold '>'.
  bool skipDeclaration(size_t& at) {
    int brackets = 0;
    for (size_t i = at + 2; i < text_.size(); ++i) {
      if (text_[i] == '[') ++brackets;
      if (text_[i] == ']') --brackets;
      if (text_[i] == '>' && brackets <= 0) {
        at = i + 1;
        return true;
      }
    }
    return false;
  }
  // The '>' that ends the start tag at `at`, stepping over quoted attributes.
  size_t tagEnd(size_t at) const {
    char quote = 0;
    for (size_t i = at + 1; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return i;
      }
    }
    return std::string_view::npos;
  }
  std::string_view nameAt(size_t from, size_t end) const {
    size_t to = from;
    while (to < end && text_[to] != ' ' && text_[to] != '\t' && text_[to] != '\n' && text_[to] != '\r' &&
           text_[to] != '/')
      ++to;
    return text_.substr(from, to - from);
  }

  std::string_view text_;
  std::vector<std::string_view> open_;
};

}  // namespace

Status PropertyListBudget::check(std::span<const uint8_t> bytes) {
  if (bytes.size() >= kBinaryMagic.size() && std::memcmp(bytes.data(), kBinaryMagic.data(), kBinaryMagic.size()) == 0)
    return BinaryWalk(bytes).run();
  return XmlWalk(bytes).run();
}

}  // namespace lv
