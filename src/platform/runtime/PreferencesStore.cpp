#include "platform/runtime/PreferencesStore.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>

#include "platform/core/Verify.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/KeyedUnarchiver.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/PropertyList.h"

namespace lv {

namespace fs = std::filesystem;

namespace {

std::string errnoText(const std::string& what, int error) { return what + ": " + std::strerror(error); }

std::optional<double> numberIn(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  double d = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  return d;
}

int64_t toInteger(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

std::string timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

struct StandardStore {
  std::mutex mutex;
  std::optional<fs::path> directory;
  std::unique_ptr<PreferencesStore> store;
};

StandardStore& standardStore() {
  static StandardStore state;
  return state;
}

}  // namespace

// ---- the standard store

fs::path PreferencesStore::defaultDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config && fs::path(config).is_absolute()) return fs::path(config) / "lorvane";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  return fs::path(home ? home : ".") / ".config" / "lorvane";
}

fs::path PreferencesStore::directory() {
  StandardStore& state = standardStore();
  std::lock_guard lock(state.mutex);
  return state.directory ? *state.directory : defaultDirectory();
}

void PreferencesStore::setDirectory(fs::path directory) {
  StandardStore& state = standardStore();
  std::lock_guard lock(state.mutex);
  state.directory = directory;
  if (state.store) state.store->reopen(std::move(directory));
}

PreferencesStore& PreferencesStore::standard() {
  StandardStore& state = standardStore();
  std::lock_guard lock(state.mutex);
  if (!state.store)
    state.store = std::make_unique<PreferencesStore>(state.directory ? *state.directory : defaultDirectory());
  return *state.store;
}

// ---- loading

PreferencesStore::PreferencesStore(fs::path directory) : directory_(std::move(directory)) {
  std::lock_guard lock(mutex_);
  load();
}

void PreferencesStore::reopen(fs::path directory) {
  std::lock_guard lock(mutex_);
  directory_ = std::move(directory);
  values_.clear();
  dirty_ = false;
  blockedByUnreadableFile_ = false;
  setAside_.reset();
  load();
}

fs::path PreferencesStore::filePath() const { return directory_ / fileName; }

void PreferencesStore::load() {
  const fs::path path = filePath();
  std::error_code ec;
  fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return;  // a first run: nothing stored yet

  bool readable = false;
  if (fs::is_regular_file(fs::status(path, ec))) {
    std::ifstream in(path, std::ios::binary);
    Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.good() || in.eof()) {
      auto parsed = PropertyList::parse(bytes);
      if (parsed && parsed->dictionary()) {
        values_ = std::move(*parsed->dictionary());
        readable = true;
      }
    }
  }
  if (readable) return;

  // Whatever is there is not something we can read. It may still be the user's
  // settings in a form we do not understand, so it is moved aside, not replaced.
  values_.clear();
  if (!setAsideUnreadableFile().ok()) blockedByUnreadableFile_ = true;
}

Status PreferencesStore::setAsideUnreadableFile() {
  const fs::path path = filePath();
  const std::string base = path.filename().string() + ".corrupt-" + timestamp();
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path target = directory_ / (n == 1 ? base : base + "-" + std::to_string(n));
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (::rename(path.c_str(), target.c_str()) != 0) {
      return Error{errnoText("could not move the unreadable preferences file aside", errno)};
    }
    setAside_ = target;
    return ok();
  }
  return Error{"could not find a free name to move the unreadable preferences file to"};
}

// ---- reading

const PropertyValue* PreferencesStore::find(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

bool PreferencesStore::boolForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const PropertyValue* v = find(key);
  if (!v) return false;
  if (v->boolean()) return *v->boolean();
  if (v->integer()) return *v->integer() != 0;
  if (v->real()) return *v->real() != 0;
  if (const std::string* s = v->string()) {
    if (*s == "YES" || *s == "yes" || *s == "true" || *s == "TRUE" || *s == "Y" || *s == "y") return true;
    auto n = numberIn(*s);
    return n && *n != 0;
  }
  return false;
}

int64_t PreferencesStore::integerForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const PropertyValue* v = find(key);
  if (!v) return 0;
  if (v->integer()) return *v->integer();
  if (v->real()) return toInteger(*v->real());
  if (v->boolean()) return *v->boolean() ? 1 : 0;
  if (const std::string* s = v->string()) {
    int64_t i = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), i);
    if (ec == std::errc()) return i;
    auto n = numberIn(*s);
    return n ? toInteger(*n) : 0;
  }
  return 0;
}

double PreferencesStore::doubleForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const PropertyValue* v = find(key);
  if (!v) return 0;
  if (v->real()) return *v->real();
  if (v->integer()) return static_cast<double>(*v->integer());
  if (v->boolean()) return *v->boolean() ? 1 : 0;
  if (const std::string* s = v->string()) return numberIn(*s).value_or(0);
  return 0;
}

float PreferencesStore::floatForKey(const std::string& key) const { return static_cast<float>(doubleForKey(key)); }

std::optional<std::string> PreferencesStore::stringForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const PropertyValue* v = find(key);
  if (!v) return std::nullopt;
  if (v->string()) return *v->string();
  if (v->boolean()) return std::string(*v->boolean() ? "1" : "0");
  if (v->isNumber()) return v->description();
  return std::nullopt;
}

std::optional<Data> PreferencesStore::dataForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const PropertyValue* v = find(key);
  if (!v || !v->data()) return std::nullopt;
  return *v->data();
}

std::optional<PropertyValue::Array> PreferencesStore::arrayForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const PropertyValue* v = find(key);
  if (!v || !v->array()) return std::nullopt;
  return *v->array();
}

std::optional<PropertyValue::Dictionary> PreferencesStore::dictionaryForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const PropertyValue* v = find(key);
  if (!v || !v->dictionary()) return std::nullopt;
  return *v->dictionary();
}

std::optional<PropertyValue> PreferencesStore::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const PropertyValue* v = find(key);
  if (!v) return std::nullopt;
  return *v;
}

std::vector<std::string> PreferencesStore::keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const auto& entry : values_) result.push_back(entry.first);
  return result;
}

std::optional<fs::path> PreferencesStore::setAsideFile() const {
  std::lock_guard lock(mutex_);
  return setAside_;
}

std::string PreferencesStore::dump() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (const auto& [key, value] : values_) {  // a std::map: keys come sorted
    out += key + " = ";
    std::optional<PropertyValue> archived;
    if (const Data* d = value.data()) archived = KeyedUnarchiver::unarchivedAnything(*d);
    out += archived ? "archived " + archived->description() : value.description();
    out += '\n';
  }
  return out;
}

// ---- writing

void PreferencesStore::setBoolForKey(bool value, const std::string& key) { setPlainValue(value, key); }
void PreferencesStore::setIntegerForKey(int64_t value, const std::string& key) { setPlainValue(value, key); }
void PreferencesStore::setFloatForKey(float value, const std::string& key) { setPlainValue(value, key); }
void PreferencesStore::setDoubleForKey(double value, const std::string& key) { setPlainValue(value, key); }

void PreferencesStore::setPlainValue(PropertyValue value, const std::string& key) {
  // Only colours and nothing inside a collection are refused; a boolean or a
  // number always fits a property list.
  const Status stored = setObjectForKey(std::move(value), key);
  LV_VERIFY(stored.ok(), "a boolean or number preference could not be stored");
}

Status PreferencesStore::setObjectForKey(PropertyValue value, const std::string& key) {
  if (value.isNone()) {
    removeObjectForKey(key);
    return ok();
  }
  // Only what the file can hold goes in, so a later write cannot fail on it.
  auto storable = PropertyList::serialize(value, PropertyList::Format::binary);
  if (!storable) return Error{"cannot store \"" + key + "\": " + storable.reason()};
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
  dirty_ = true;
  return ok();
}

void PreferencesStore::removeObjectForKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (values_.erase(key) > 0) dirty_ = true;
}

Status PreferencesStore::synchronize() {
  std::lock_guard lock(mutex_);
  if (!dirty_) return ok();
  if (blockedByUnreadableFile_) {
    // Try again to move the old file out of the way; never write over it.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(filePath(), ec))) {
      LV_TRY(setAsideUnreadableFile());
    }
    blockedByUnreadableFile_ = false;
  }
  const Data bytes = LV_TRY(PropertyList::serialize(PropertyValue(values_), PropertyList::Format::xml));
  Status written = writeFile(bytes);
  if (written) dirty_ = false;
  return written;
}

Status PreferencesStore::writeFile(const Data& bytes) {
  const std::error_code ec = PrivateFolder::create(directory_);
  if (ec) return Error{"could not create the preferences folder " + directory_.string() + ": " + ec.message()};

  // The preferences are private and flushed: a crash keeps the old or the new set.
  const Status written = AtomicFile::write(directory_ / fileName, std::span(bytes.data(), bytes.size()),
                                           AtomicFile::Durability::Flushed, AtomicFile::kPrivateMode);
  if (!written) return Error{"could not write the preferences: " + written.reason()};
  return ok();
}

}  // namespace lv
