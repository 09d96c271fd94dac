// The Windows file system layer on real files: failure codes, the checks before a create, the
// replacement of the output, devices written straight, the case-ignoring search that passes
// over hidden and system files, and file identity.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_system.h"
#include "platform/windows_support.h"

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

// Creates the output, writes the bytes and commits: the first failure, or 0.
int writeOutput(const char* name, const std::string& bytes) {
  platform::OutputFile output;
  if (int failure = platform::createOutput(name, output); failure != 0) return failure;
  if (int failure = platform::writeFile(output.handle, bytes.data(), bytes.size()); failure != 0) {
    platform::discardOutput(output);
    return failure;
  }
  return platform::commitOutput(output);
}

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
      {"missing.txt", 2},
      {"nowhere/missing.txt", 3},
      {"folder", 5},
      {"held.txt", 5},  // open elsewhere without leave to share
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
  write("linked.txt", "keep");
  bool hardLinks = CreateHardLinkW(L"other.txt", L"linked.txt", nullptr) != 0;
  HANDLE other = holdOpen(L"held.txt");
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  struct Case {
    const char* name;
    int failure;
  } cases[] = {
      {"nowhere/out.txt", 3},
      {"plain.txt/out.txt", 3},  // a file where the folder should be
      {"folder", 5},
      {"readonly.txt", 5},
      {"held.txt", 5},
      {hardLinks ? "linked.txt" : "readonly.txt", 5},  // other names would keep the old content
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::OutputFile output;
    EXPECT_EQ(platform::createOutput(c.name, output), c.failure);
    EXPECT_EQ(output.handle, platform::kNoFile);
  }
  CloseHandle(other);
  EXPECT_EQ(read("readonly.txt"), "keep");
  EXPECT_EQ(read("held.txt"), "keep");
  EXPECT_EQ(read("linked.txt"), "keep");
  EXPECT_EQ(entryCount(), hardLinks ? 6 : 5);
}

TEST_F(WindowsFileSystem, CommitPutsTheTemporaryInPlaceOfTheOldFile) {
  fs::create_directory("sub");
  write("sub\\OUT.txt", "old contents\r\n");
  platform::OutputFile output;
  ASSERT_EQ(platform::createOutput("sub\\OUT.txt", output), 0);
  std::string temporary = output.temporaryName.chars;
  EXPECT_EQ(fs::path(temporary).parent_path(), fs::path("sub"));
  EXPECT_EQ(read("sub\\OUT.txt"), "old contents\r\n");  // untouched until the commit
  ASSERT_EQ(platform::writeFile(output.handle, "new\r\n", 5), 0);
  EXPECT_EQ(platform::commitOutput(output), 0);
  EXPECT_EQ(read("sub\\OUT.txt"), "new\r\n");
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WindowsFileSystem, FailedCommitKeepsTheOldFileAndRemovesTheTemporary) {
  write("out.txt", "old");
  platform::OutputFile output;
  ASSERT_EQ(platform::createOutput("out.txt", output), 0);
  std::string temporary = output.temporaryName.chars;
  ASSERT_EQ(platform::writeFile(output.handle, "new", 3), 0);
  HANDLE other = holdOpen(L"out.txt");  // another program opens it meanwhile
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(platform::commitOutput(output), 5);
  CloseHandle(other);
  EXPECT_EQ(read("out.txt"), "old");
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(WindowsFileSystem, DiscardRemovesTheTemporary) {
  platform::OutputFile output;
  ASSERT_EQ(platform::createOutput("out.txt", output), 0);
  ASSERT_TRUE(fs::exists(output.temporaryName.chars));
  platform::discardOutput(output);
  EXPECT_EQ(entryCount(), 0);
}

// The temporary name is short whatever the name: the longest name a folder takes works.
TEST_F(WindowsFileSystem, ALongNameThatTheFileSystemTakesWorks) {
  fs::create_directory("sub");
  std::string name = "sub\\" + std::string(251, 'n') + ".txt";
  write(name, "old");
  EXPECT_EQ(writeOutput(name.c_str(), "new\r\n"), 0);
  EXPECT_EQ(read(name), "new\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("sub"), fs::directory_iterator()), 1);
}

// The device names are written straight, with or without an extension: NUL is a dry run, and
// nothing is created beside it.
TEST_F(WindowsFileSystem, DeviceNamesAreWrittenStraight) {
  for (const char* name : {"NUL", "nul.txt", "NUL .txt", "sub\\Nul.TXT"}) {
    SCOPED_TRACE(name);
    platform::OutputFile output;
    ASSERT_EQ(platform::createOutput(name, output), 0);
    EXPECT_TRUE(output.straight);
    EXPECT_EQ(platform::writeFile(output.handle, "1\r\n", 3), 0);
    EXPECT_EQ(platform::commitOutput(output), 0);
  }
  EXPECT_EQ(entryCount(), 0);
  for (const char* name : {"null.txt", "con1.txt", "COM0.txt", "LPT.txt", "xNUL.txt"}) {
    platform::OutputFile output;
    ASSERT_EQ(platform::createOutput(name, output), 0) << name;
    EXPECT_FALSE(output.straight) << name;
    platform::discardOutput(output);
  }
}

TEST_F(WindowsFileSystem, SearchIgnoresCaseAndGivesTheSpellingOnDisk) {
  write("06DHW004.txt", "1\r\n");
  fs::create_directory("06dhw008.txt");
  fs::create_directory("sub");
  write("sub\\01dhw002.TXT", "1\r\n");
  write(fs::path(u8"M\u00fcll.txt"), "1\r\n");
  write("06DHW032.txt", "1\r\n");
  SetFileAttributesW(L"06DHW032.txt", FILE_ATTRIBUTE_HIDDEN);
  write("06DHW064.txt", "1\r\n");
  SetFileAttributesW(L"06DHW064.txt", FILE_ATTRIBUTE_SYSTEM);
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
      {"06DHW032.txt", nullptr},  // hidden files are no profiles
      {"06dhw064.txt", nullptr},  // nor are system files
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

// A name that is not UTF-8 is read in the console's code page (or the ANSI code page without a
// console), as a program of that world hands it over through a pipe.
TEST_F(WindowsFileSystem, NamesInTheConsolesCodePageAreFound) {
  UINT codePage = GetConsoleCP() != 0 ? GetConsoleCP() : GetACP();
  if (codePage == CP_UTF8) GTEST_SKIP() << "the code page is UTF-8 itself";
  write(fs::path(u8"M\u00fcller.txt"), "1\r\n");
  char encoded[32] = {};
  BOOL lossy = FALSE;
  int length = WideCharToMultiByte(codePage, 0, L"M\u00fcller.txt", -1, encoded, sizeof encoded,
                                   nullptr, &lossy);
  if (length <= 0 || lossy) GTEST_SKIP() << "the code page has no u with umlaut";
  platform::OpenResult opened = platform::openFileForReading(encoded);
  EXPECT_EQ(opened.failure, 0);
  if (opened.failure == 0) platform::closeFile(opened.handle);
}

struct CodeCase {
  DWORD error;
  int code;
};

// System errors become the program's codes: DOS codes pass, device errors become 150 to 162,
// the rest that would read as one of the program's own codes is 162.
TEST(WindowsErrorCodes, SystemErrorsTakeTheProgramsCodes) {
  const CodeCase cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},
      {ERROR_PATH_NOT_FOUND, 3},
      {ERROR_TOO_MANY_OPEN_FILES, 4},
      {ERROR_ACCESS_DENIED, 5},
      {ERROR_INVALID_HANDLE, 6},
      {ERROR_NOT_ENOUGH_MEMORY, 8},
      {ERROR_SHARING_VIOLATION, 5},
      {ERROR_WRITE_PROTECT, 150},
      {ERROR_NOT_READY, 152},
      {ERROR_GEN_FAILURE, 162},
      {ERROR_HANDLE_DISK_FULL, 101},
      {ERROR_NOT_SUPPORTED, 50},
      {ERROR_UNEXP_NET_ERR, 59},
      {ERROR_FILE_EXISTS, 80},
      {ERROR_INVALID_PARAMETER, 87},
      {ERROR_DISK_FULL, 101},
      {ERROR_BROKEN_PIPE, 101},
      {ERROR_INVALID_NAME, 123},
      {ERROR_FILENAME_EXCED_RANGE, 123},
      {ERROR_DIR_NOT_EMPTY, 5},
      {ERROR_ALREADY_EXISTS, 80},
      {ERROR_TOO_MANY_SEMAPHORES, 162},        // 100
      {ERROR_INVALID_AT_INTERRUPT_TIME, 162},  // 104
      {ERROR_NO_SIGNAL_SENT, 162},             // 205
      {ERROR_OPERATION_ABORTED, 162},
      {ERROR_NETNAME_DELETED, 64},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(platform::windows::failureCode(c.error), c.code) << "error " << c.error;
  }
  for (DWORD error = 100; error < 20000; ++error) {
    int code = platform::windows::failureCode(error);
    EXPECT_TRUE(code == 3 || code == 5 || code == 8 || code == 80 || code == 101 || code == 123 ||
                code == 152 || code == 162)
        << "error " << error << " gives " << code;
  }
}

}  // namespace
