// The share sheet's pieces on their own: files saved under unique names, the
// mail activity offered only where a mail program is set up and handed the
// picture as an argument (never through a shell), and the clipboard's backend.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics/ImageCodec.h"
#include "platform/services/Clipboard.h"
#include "platform/services/ShareSheetActivities.h"
#include "platform/services/ShareSheetMail.h"
#include "support/PixelAssert.h"
#include "support/TempDir.h"

namespace lv {
namespace {

// Puts `folder` first on $PATH for the life of the object.
class PathPrefix {
 public:
  // An unset PATH is saved as an empty string, so the destructor leaves PATH set to empty rather
  // than removing it.
  explicit PathPrefix(const std::filesystem::path& folder) {
    const char* old = std::getenv("PATH");
    saved_ = old ? old : "";
    // With saved_ "/usr/bin", PATH becomes "<folder>:/usr/bin". A program in folder is then found
    // before any program of the same name further along.
    setenv("PATH", (folder.string() + ":" + saved_).c_str(), 1);
  }
  // Restores the saved value whatever the test did to PATH in between. This includes the mail
  // test's setenv, which replaces the whole PATH.
  ~PathPrefix() { setenv("PATH", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

// The ofstream temporary is flushed and closed at the end of this full expression. The script is
// therefore complete on disk before chmod marks it executable for the tests to run.
void writeProgram(const std::filesystem::path& file, const std::string& body) {
  std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
  ::chmod(file.c_str(), 0755);
}

// If the file cannot be opened, nothing is inserted and the result is an empty string.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Two saves with the same folder and base name must give different paths. The folder must end up
// holding exactly those two files, none dot-named, and the second must read back identical to the
// picture. The "out" folder does not exist beforehand, so the save creates it.
TEST(ShareSheetTest, SavedFilesNeverReplaceEachOther) {
  test::TempDir dir;
  const Image picture = test::gradientImage(12, 8);
  auto first = saveUniquePng(picture, dir / "out", "Picture");
  auto second = saveUniquePng(picture, dir / "out", "Picture");
  ASSERT_TRUE(first) << first.reason();
  ASSERT_TRUE(second) << second.reason();
  EXPECT_NE(*first, *second);
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "out")) {
    ++files;
    EXPECT_NE(e.path().filename().string()[0], '.') << "no temporary file is left behind";
  }
  EXPECT_EQ(files, 2u);
  auto read = ImageCodec::loadFile(second->string());
  ASSERT_TRUE(read);
  EXPECT_TRUE(test::imagesNear(*read, picture, 0));

  { std::ofstream(dir / "plain") << "x"; }
  // "plain" is a regular file, so "plain/out" cannot become a folder. The save must fail, and its
  // reason must say so.
  auto refused = saveUniquePng(picture, dir / "plain" / "out", "Picture");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.reason().find("cannot be created"), std::string::npos);
}

TEST(ShareSheetTest, MailIsOfferedOnlyWithAProgramAndAHandler) {
  test::TempDir dir;
  const std::filesystem::path bin = dir / "bin";
  std::filesystem::create_directories(bin);
  PathPrefix path(bin);
  // Keep the real programs out of sight: only our folder and the shell's.
  setenv("PATH", (bin.string() + ":/bin").c_str(), 1);
  const std::vector<Image> items = {test::solidImage(4, 4, Color(1, 0, 0, 1))};

  EXPECT_FALSE(MailActivity().canPerformWithActivityItems(items)) << "no xdg-email";
  // xdg-email exists here but xdg-mime prints only an empty line, which must count as no mailto
  // handler.
  writeProgram(bin / "xdg-email", "exit 0");
  writeProgram(bin / "xdg-mime", "echo");
  EXPECT_FALSE(MailActivity().canPerformWithActivityItems(items)) << "no handler for mailto:";
  // A handler name is printed only for these exact arguments. The activity must therefore query
  // xdg-mime with "query default x-scheme-handler/mailto".
  writeProgram(bin / "xdg-mime", "[ \"$*\" = \"query default x-scheme-handler/mailto\" ] && echo mail.desktop");
  EXPECT_TRUE(MailActivity().canPerformWithActivityItems(items));
  // Even with both programs present, an empty item list is refused.
  EXPECT_FALSE(MailActivity().canPerformWithActivityItems({}));
}

TEST(ShareSheetTest, MailGetsThePictureAsOneArgument) {
  test::TempDir dir;
  const std::filesystem::path bin = dir / "bin";
  std::filesystem::create_directories(bin);
  PathPrefix path(bin);
  const std::filesystem::path log = dir / "args";
  writeProgram(bin / "xdg-email", "for a in \"$@\"; do echo \"[$a]\"; done > '" + log.string() + "'");
  // A file name a shell would act on.
  const std::filesystem::path odd = dir / "a picture; touch pwned $(id).png";
  // Saving first makes a real file with this name. The name holds a ';', spaces and a $(...) that
  // a shell would split or run.
  ASSERT_TRUE(ImageCodec::savePng(test::solidImage(4, 4, Color(0, 1, 0, 1)), odd.string()));
  const Status sent = ShareSheetMail::composeMailWithAttachment(odd);
  ASSERT_TRUE(sent) << sent.reason();
  // Exactly two arguments are expected, "--attach" and the whole path, so the path reached the
  // program neither split nor expanded. No "pwned" file may appear in the working directory.
  EXPECT_EQ(readAll(log), "[--attach]\n[" + odd.string() + "]\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));

  // A nonzero exit from xdg-email must become a failed Status whose reason names the exit status.
  writeProgram(bin / "xdg-email", "exit 3");
  const Status failed = ShareSheetMail::composeMailWithAttachment(odd);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.reason().find("status 3"), std::string::npos) << failed.reason();
}

// Exit 0 gives the captured standard output. A nonzero exit gives a reason naming the program by
// its last path component, "sh" for "/bin/sh". A program that cannot be started also fails.
TEST(ShareSheetTest, RunProgramGivesItsOutputOrHowItEnded) {
  auto echoed = ShareSheetMail::runProgram({"/bin/sh", "-c", "printf 'a b'"});
  ASSERT_TRUE(echoed);
  EXPECT_EQ(*echoed, "a b");
  auto failed = ShareSheetMail::runProgram({"/bin/sh", "-c", "exit 2"});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.reason(), "sh ended with status 2.");
  EXPECT_FALSE(ShareSheetMail::runProgram({"/no/such/program"}));
}

TEST(ShareSheetTest, TheClipboardTakesAnotherBackend) {
  // Counts setImage calls through a pointer the test owns, since the backend is moved into the
  // clipboard. setString always refuses.
  class Recording : public Clipboard::Backend {
   public:
    explicit Recording(int* images) : images_(images) {}
    Status setImage(const Image& image) override {
      ++*images_;
      image_ = image;
      return ok();
    }
    Image image() const override { return image_; }
    Status setString(const std::string&) override { return Error{"no text here"}; }
    std::optional<std::string> string() const override { return std::nullopt; }

   private:
    int* images_;
    Image image_;
  };
  Clipboard& clipboard = Clipboard::general();
  int images = 0;
  clipboard.setBackend(std::make_unique<Recording>(&images));
  const Image picture = test::solidImage(3, 3, Color(0, 0, 1, 1));
  // The count is read before the changes. One accepted setImage and one refused setString must
  // raise it by exactly one.
  const unsigned before = clipboard.changeCount();
  EXPECT_TRUE(clipboard.setImage(picture));
  EXPECT_EQ(images, 1);
  EXPECT_TRUE(clipboard.image().isSame(picture));
  EXPECT_FALSE(clipboard.setString("hello"));
  EXPECT_EQ(clipboard.changeCount(), before + 1) << "a refused change is not counted";
  // nullptr brings back the built-in in-memory backend, which starts empty and refuses an empty
  // Image.
  clipboard.setBackend(nullptr);
  EXPECT_FALSE(clipboard.image()) << "back to an empty in-memory clipboard";
  EXPECT_FALSE(clipboard.setImage(Image()));
}

}  // namespace
}  // namespace lv
