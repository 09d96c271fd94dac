// The Windows file system layer on real files: failure codes, the checks before a create, the
// replacement of the output, the case-ignoring search and file identity.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder that is the current directory while the test runs.
class WindowsFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() /
              ("superpose-win-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static void write(const fs::path& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string read(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Holds a file open without leave for others to write or delete it, as another program may.
  static HANDLE holdOpen(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  static int entryCount() {
    return static_cast<int>(std::distance(fs::directory_iterator("."), fs::directory_iterator()));
  }

 private:
  fs::path previous_;
  fs::path folder_;
};

TEST_F(WindowsFileSystem, OpeningForReadingGivesTheProgramsCodes) {
  fs::create_directory("folder");
  write("held.txt", "1\r\n");
  HANDLE other = CreateFileW(L"held.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  struct Case {
    const char* name;
    int failure;
  } cases[] = {
      {"missing.txt", 2},       {"nowhere/missing.txt", 3}, {"folder", 5},
      {"held.txt", 5},           // open elsewhere without leave to share
      {"bad\xff\xfe.txt", 123},  // not UTF-8: no valid name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::OpenResult opened = platform::openFileForReading(c.name);
    EXPECT_EQ(opened.handle, platform::kNoFile);
    EXPECT_EQ(opened.failure, c.failure);
  }
  CloseHandle(other);
}

TEST_F(WindowsFileSystem, CreateChecksTheFinalNameFirstAndLeavesNothingBehind) {
  fs::create_directory("folder");
  write("plain.txt", "x");
  write("readonly.txt", "keep");
  SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_READONLY);
  write("held.txt", "keep");
  HANDLE other = holdOpen(L"held.txt");
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  struct Case {
    const char* name;
    int failure;
  } cases[] = {
      {"nowhere/out.txt", 3}, {"plain.txt/out.txt", 3},  // a file where the folder should be
      {"folder", 5},          {"readonly.txt", 5},      {"held.txt", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PathText temporary;
    platform::OpenResult created = platform::createTemporaryBeside(c.name, temporary);
    EXPECT_EQ(created.handle, platform::kNoFile);
    EXPECT_EQ(created.failure, c.failure);
  }
  CloseHandle(other);
  EXPECT_EQ(read("readonly.txt"), "keep");
  EXPECT_EQ(read("held.txt"), "keep");
  EXPECT_EQ(entryCount(), 4);
}

TEST_F(WindowsFileSystem, CommitPutsTheTemporaryInPlaceOfTheOldFile) {
  fs::create_directory("sub");
  write("sub\\OUT.txt", "old contents\r\n");
  platform::PathText temporary;
  platform::OpenResult created = platform::createTemporaryBeside("sub\\OUT.txt", temporary);
  ASSERT_EQ(created.failure, 0);
  EXPECT_EQ(fs::path(temporary.chars).parent_path(), fs::path("sub"));
  EXPECT_EQ(read("sub\\OUT.txt"), "old contents\r\n");  // untouched until the commit
  ASSERT_EQ(platform::writeFile(created.handle, "new\r\n", 5), 0);
  EXPECT_EQ(platform::commitTemporary(created.handle, temporary.chars, "sub\\OUT.txt"), 0);
  EXPECT_EQ(read("sub\\OUT.txt"), "new\r\n");
  EXPECT_FALSE(fs::exists(temporary.chars));
}

TEST_F(WindowsFileSystem, FailedCommitKeepsTheOldFileAndRemovesTheTemporary) {
  write("out.txt", "old");
  platform::PathText temporary;
  platform::OpenResult created = platform::createTemporaryBeside("out.txt", temporary);
  ASSERT_EQ(created.failure, 0);
  ASSERT_EQ(platform::writeFile(created.handle, "new", 3), 0);
  HANDLE other = holdOpen(L"out.txt");  // another program opens it meanwhile
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(platform::commitTemporary(created.handle, temporary.chars, "out.txt"), 5);
  CloseHandle(other);
  EXPECT_EQ(read("out.txt"), "old");
  EXPECT_FALSE(fs::exists(temporary.chars));
}

TEST_F(WindowsFileSystem, DiscardRemovesTheTemporary) {
  platform::PathText temporary;
  platform::OpenResult created = platform::createTemporaryBeside("out.txt", temporary);
  ASSERT_EQ(created.failure, 0);
  ASSERT_TRUE(fs::exists(temporary.chars));
  platform::discardTemporary(created.handle, temporary.chars);
  EXPECT_EQ(entryCount(), 0);
}

TEST_F(WindowsFileSystem, SearchIgnoresCaseAndGivesTheSpellingOnDisk) {
  write("06DHW004.txt", "1\r\n");
  fs::create_directory("06dhw008.txt");
  fs::create_directory("sub");
  write("sub\\01dhw002.TXT", "1\r\n");
  write(fs::path(u8"M\u00fcll.txt"), "1\r\n");
  struct Case {
    const char* asked;
    const char* found;  // nullptr: not found
  } cases[] = {
      {"06dhw004.TXT", "06DHW004.txt"},
      {"06DHW004.txt", "06DHW004.txt"},
      {"sub/01DHW002.txt", "sub/01dhw002.TXT"},
      {"M\xc3\xbcll.TXT", "M\xc3\xbcll.txt"},
      {"06DHW008.txt", nullptr},  // a directory is no profile
      {"06DHW00?.txt", nullptr},  // wildcards are plain characters, which no name holds
      {"*", nullptr},
      {"06DHW016.txt", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    std::optional<platform::PathText> found = platform::findRegularFileIgnoringCase(c.asked);
    if (c.found == nullptr) {
      EXPECT_FALSE(found.has_value()) << found->chars;
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_STREQ(found->chars, c.found);
    }
  }
}

TEST_F(WindowsFileSystem, IdentityTellsOneFileFromAnother) {
  write("a.txt", "1");
  write("b.txt", "1");
  platform::OpenResult opened = platform::openFileForReading("a.txt");
  ASSERT_EQ(opened.failure, 0);
  std::optional<platform::FileIdentity> open = platform::identityOfOpenFile(opened.handle);
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(platform::identityOfName("A.TXT"), open);  // another spelling, the same file
  EXPECT_EQ(platform::identityOfName(".\\a.txt"), open);
  EXPECT_NE(platform::identityOfName("b.txt"), open);
  EXPECT_FALSE(platform::identityOfName("c.txt").has_value());
  EXPECT_EQ(platform::closeFile(opened.handle), 0);
}

TEST_F(WindowsFileSystem, ReadingEndsWithZeroBytes) {
  write("in.txt", "12\r\n");
  platform::OpenResult opened = platform::openFileForReading("in.txt");
  ASSERT_EQ(opened.failure, 0);
  char buffer[128];
  platform::IoResult first = platform::readFile(opened.handle, buffer, sizeof buffer);
  platform::IoResult second = platform::readFile(opened.handle, buffer, sizeof buffer);
  EXPECT_EQ(first.count, 4u);
  EXPECT_EQ(second.count, 0u);
  EXPECT_EQ(second.failure, 0);
  platform::closeFile(opened.handle);
}

}  // namespace
