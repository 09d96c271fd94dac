// Profile-file failures that only POSIX can stage: a handle closed behind the file's back, and
// permissions that only an unprivileged user meets (root ignores them).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "failure/run_error.h"
#include "platform/unprivileged.h"
#include "profiles/text_file.h"
#include "support/scoped_folder.h"

namespace {

// SetUp starts each test with no pending failure. TearDown discards whatever file the test left
// and then clears the failure, so nothing carries over to the next test.
class TextFileFaultTest : public testing::Test {
 protected:
  void SetUp() override { clearPendingFailure(); }
  void TearDown() override {
    discardTextFile(*file);
    clearPendingFailure();
  }

  // Declared before file, so file is destroyed first while the folder is still the current
  // directory.
  ScopedFolder folder;
  std::unique_ptr<TextFile> file = std::make_unique<TextFile>();
};

TEST_F(TextFileFaultTest, AFailedWriteIsRecordedAndNothingMoreHappens) {
  ScopedFolder::write("out.txt", "earlier\r\n");
  openForWriting(*file, "out.txt");
  ASSERT_EQ(pendingFailure(), 0);
  ::close(static_cast<int>(file->handle));  // the file system now refuses every write
  // A write may only fill the buffer and reach the closed handle later, so writing repeats until a
  // failure shows; the bound of 10000 ends the loop if none ever comes.
  for (int i = 0; i < 10000 && pendingFailure() == 0; ++i) writeRecordLine(*file, "     1");
  EXPECT_EQ(pendingFailure(), 6);  // invalid handle
  closeTextFile(*file);            // does nothing while the failure is pending
  EXPECT_EQ(file->mode, FileMode::writing);
  // After the failure, discarding must leave the earlier content under the name and no other file
  // in the folder.
  discardTextFile(*file);
  EXPECT_EQ(ScopedFolder::read("out.txt"), "earlier\r\n");
  EXPECT_EQ(ScopedFolder::names(), (std::vector<std::string>{"out.txt"}));
}

TEST_F(TextFileFaultTest, RefusedAccessIsCode5) {
  // The folder is opened to everyone so that the unprivileged user can reach the files in it.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  ScopedFolder::write("readonly.txt", "earlier\r\n");
  ScopedFolder::write("secret.txt", "1\r\n");
  std::filesystem::permissions(
      "readonly.txt", std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
  // With no permissions at all, reading is refused to anyone but root.
  std::filesystem::permissions("secret.txt", std::filesystem::perms::none);
  struct Case {
    const char* label;
    void (*open)(TextFile&, std::string_view);
    const char* name;
  } cases[] = {{"create over a read-only file", openForWriting, "readonly.txt"},
               {"read a file that may not be read", openForReading, "secret.txt"}};
  for (const Case& c : cases) {
    // Each open runs in a child, as "nobody" when the tests run as root, and the child's pending
    // failure code becomes its exit status.
    int status = runUnprivileged([&c] {
      auto target = std::make_unique<TextFile>();
      c.open(*target, c.name);
      return static_cast<int>(pendingFailure());
    });
    // Without this skip, status 250 would be taken for a wrong failure code.
    if (status == kCannotDropRights) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(status, 5) << c.label;
  }
  // The refused create must leave the read-only file as it was.
  EXPECT_EQ(ScopedFolder::read("readonly.txt"), "earlier\r\n");
}

}  // namespace
