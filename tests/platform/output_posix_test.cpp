// The output profile on real POSIX files: every refusal at the create step, the new file without
// a name until the commit, owner and permissions kept, links followed, devices written straight.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/unprivileged.h"
#include "reliability/fault_support.h"
#include "support/scoped_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::OutputFile;

// Creates the output, writes the bytes and commits: the first failure, or 0.
int writeOutput(const char* name, const std::string& bytes) {
  OutputFile output;
  if (int failure = platform::createOutput(name, output); failure != 0) return failure;
  if (int failure = platform::writeFile(output.handle, bytes.data(), bytes.size()); failure != 0) {
    platform::discardOutput(output);
    return failure;
  }
  return platform::commitOutput(output);
}

// The names in the folder that start with a dot: what a new file left behind.
std::vector<std::string> hiddenEntries(const std::string& folder = ".") {
  std::vector<std::string> hidden;
  for (const std::string& name : ScopedFolder::names(folder)) {
    if (name[0] == '.') hidden.push_back(name);
  }
  return hidden;
}

mode_t modeOf(const char* name) {
  struct stat info {};
  ::lstat(name, &info);
  return info.st_mode;
}

struct RefusalCase {
  const char* label;
  std::function<void()> setUp;
  const char* name;
  int expected;
};

// Each refusal comes before anything is created, and leaves every file as it was.
TEST(PlatformOutput, CreateRefusesWhatTheReplacementCouldNotDo) {
  const RefusalCase cases[] = {
      {"missing folder", [] {}, "nofolder/out.txt", 3},
      {"file used as folder", [] { ScopedFolder::write("file.txt", "old"); }, "file.txt/out.txt",
       3},
      {"a directory of that name", [] { fs::create_directory("adir"); }, "adir", 5},
      {"a directory named with a slash", [] { fs::create_directory("adir"); }, "adir/", 5},
      {"a link to a directory",
       [] {
         fs::create_directory("adir");
         fs::create_symlink("adir", "out.txt");
       },
       "out.txt", 5},
      {"a file with another hard link",
       [] {
         ScopedFolder::write("out.txt", "old");
         fs::create_hard_link("out.txt", "other.txt");
       },
       "out.txt", 5},
      {"a loop of links",
       [] {
         fs::create_symlink("b.txt", "a.txt");
         fs::create_symlink("a.txt", "b.txt");
       },
       "a.txt", 3},
      {"a link into a missing folder", [] { fs::create_symlink("nowhere/x.txt", "out.txt"); },
       "out.txt", 3},
      {"a socket",
       [] {
         int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strcpy(address.sun_path, "out.txt");
         ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
         ::close(fd);
       },
       "out.txt", 5},
  };
  for (const RefusalCase& c : cases) {
    ScopedFolder folder;
    c.setUp();
    std::vector<std::string> before = ScopedFolder::names();
    OutputFile output;
    EXPECT_EQ(platform::createOutput(c.name, output), c.expected) << c.label;
    EXPECT_EQ(output.handle, platform::kNoFile) << c.label;
    EXPECT_EQ(output.folder, platform::kNoFile) << c.label;
    EXPECT_EQ(ScopedFolder::names(), before) << c.label;
  }
}

// The attribute that forbids replacing a file is met at the create step, not at the rename.
TEST(PlatformOutput, AnAppendOnlyFileIsRefusedAtTheCreate) {
  ScopedFolder folder;
  ScopedFolder::write("out.txt", "old");
  if (!setAppendOnly("out.txt", true)) GTEST_SKIP() << "no append-only attribute here";
  OutputFile output;
  int failure = platform::createOutput("out.txt", output);
  setAppendOnly("out.txt", false);
  EXPECT_EQ(failure, 5);
  EXPECT_EQ(ScopedFolder::names(), std::vector<std::string>{"out.txt"});
}

// A file mounted over the name (here a bind mount from the same file system) cannot be
// replaced: refused at the create, not at the rename after the pass.
TEST(PlatformOutput, AFileMountedOverTheNameIsRefusedAtTheCreate) {
  ScopedFolder folder;
  ScopedFolder::write("out.txt", "old");
  ScopedFolder::write("other.txt", "other");
  if (::mount("other.txt", "out.txt", nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot mount here";
  }
  OutputFile output;
  int failure = platform::createOutput("out.txt", output);
  ::umount2("out.txt", MNT_DETACH);
  EXPECT_EQ(failure, 5);
  EXPECT_EQ(ScopedFolder::read("out.txt"), "old");
  EXPECT_EQ(ScopedFolder::names(), (std::vector<std::string>{"other.txt", "out.txt"}));
}

struct UnprivilegedCase {
  const char* label;
  mode_t folderMode;  // the folder belongs to root
  mode_t fileMode;    // an earlier out.txt of root's; 0: none
  int expected;
};

// As another user: permissions and the sticky bit are checked before the new file is made.
TEST(PlatformOutput, ForAnotherUserTheCreateChecksPermissionsAndTheStickyBit) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up another user's files";
  const UnprivilegedCase cases[] = {
      {"read-only earlier file", 0777, 0444, 5},
      {"folder that takes no files", 0755, 0, 5},
      {"sticky folder, another user's file", 01777, 0666, 5},
      {"sticky folder, a new name", 01777, 0, 0},
      {"plain shared folder, another user's writable file", 0777, 0666, 0},
  };
  for (const UnprivilegedCase& c : cases) {
    ScopedFolder folder;
    if (c.fileMode != 0) {
      ScopedFolder::write("out.txt", "old");
      ::chmod("out.txt", c.fileMode);
    }
    ::chmod(".", c.folderMode);
    int status = runUnprivileged([] { return writeOutput("out.txt", "new\r\n"); });
    ::chmod(".", 0755);
    if (status == kCannotDropRights) GTEST_SKIP() << "cannot run as an unprivileged user";
    EXPECT_EQ(status, c.expected) << c.label;
    std::string expected = c.expected == 0 ? "new\r\n" : (c.fileMode != 0 ? "old" : "");
    EXPECT_EQ(ScopedFolder::read("out.txt"), expected) << c.label;
    EXPECT_TRUE(hiddenEntries().empty()) << c.label;
  }
}

// Until the commit the new file has no name at all, where the file system allows it; a process
// killed meanwhile leaves nothing.
TEST(PlatformOutput, TheNewFileHasNoNameUntilTheCommit) {
  ScopedFolder folder;
  int probe = ::open(".", O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "this file system has no unnamed files";
  ::close(probe);
  ScopedFolder::write("out.txt", "old");
  OutputFile output;
  ASSERT_EQ(platform::createOutput("out.txt", output), 0);
  EXPECT_STREQ(output.temporaryName.chars, "");
  ASSERT_EQ(platform::writeFile(output.handle, "new\r\n", 5), 0);
  EXPECT_EQ(ScopedFolder::names(), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(ScopedFolder::read("out.txt"), "old");
  EXPECT_EQ(platform::commitOutput(output), 0);
  EXPECT_EQ(ScopedFolder::read("out.txt"), "new\r\n");
  EXPECT_EQ(ScopedFolder::names(), std::vector<std::string>{"out.txt"});
}

TEST(PlatformOutput, DiscardLeavesTheEarlierFileWhole) {
  ScopedFolder folder;
  ScopedFolder::write("out.txt", "old");
  OutputFile output;
  ASSERT_EQ(platform::createOutput("out.txt", output), 0);
  ASSERT_EQ(platform::writeFile(output.handle, "new", 3), 0);
  platform::discardOutput(output);
  EXPECT_EQ(ScopedFolder::read("out.txt"), "old");
  EXPECT_EQ(ScopedFolder::names(), std::vector<std::string>{"out.txt"});
}

TEST(PlatformOutput, AFailedCommitRemovesTheNewFile) {
  ScopedFolder folder;
  OutputFile output;
  ASSERT_EQ(platform::createOutput("out.txt", output), 0);
  // A directory takes the name between the checks and the commit: a file cannot replace it.
  fs::create_directory("out.txt");
  fs::create_directory("out.txt/inside");
  EXPECT_EQ(platform::commitOutput(output), 5);
  EXPECT_EQ(ScopedFolder::names(), std::vector<std::string>{"out.txt"});
}

TEST(PlatformOutput, TwoNewFilesForOneNameDoNotCollide) {
  ScopedFolder folder;
  OutputFile first;
  OutputFile second;
  ASSERT_EQ(platform::createOutput("out.txt", first), 0);
  ASSERT_EQ(platform::createOutput("out.txt", second), 0);
  ASSERT_EQ(platform::writeFile(first.handle, "1", 1), 0);
  ASSERT_EQ(platform::writeFile(second.handle, "2", 1), 0);
  EXPECT_EQ(platform::commitOutput(first), 0);
  EXPECT_EQ(platform::commitOutput(second), 0);
  EXPECT_EQ(ScopedFolder::read("out.txt"), "2");
  EXPECT_EQ(ScopedFolder::names(), std::vector<std::string>{"out.txt"});
}

// A name as long as the file system allows, in a folder: the new file's name stays short.
TEST(PlatformOutput, ALongNameThatTheFileSystemTakesWorks) {
  ScopedFolder folder;
  fs::create_directory("sub");
  std::string name = "sub/" + std::string(251, 'n') + ".txt";  // 255 characters: the limit
  ScopedFolder::write(name, "old");
  EXPECT_EQ(writeOutput(name.c_str(), "new\r\n"), 0);
  EXPECT_EQ(ScopedFolder::read(name), "new\r\n");
  EXPECT_EQ(ScopedFolder::names("sub").size(), 1u);
  std::string tooLong = std::string(252, 'n') + ".txt";
  EXPECT_EQ(writeOutput(tooLong.c_str(), "new\r\n"), 123);
}

// The new file has the permission bits of the one it replaces; a new name gets the default.
TEST(PlatformOutput, TheReplacedFilesPermissionsAreKept) {
  for (mode_t mode : {0600, 0640, 0604, 0755, 0660}) {
    ScopedFolder folder;
    ScopedFolder::write("out.txt", "old");
    ::chmod("out.txt", mode);
    EXPECT_EQ(writeOutput("out.txt", "new\r\n"), 0) << std::oct << mode;
    EXPECT_EQ(modeOf("out.txt") & 07777, mode) << std::oct << mode;
    EXPECT_EQ(ScopedFolder::read("out.txt"), "new\r\n");
  }
  ScopedFolder folder;
  mode_t mask = ::umask(022);
  EXPECT_EQ(writeOutput("fresh.txt", "new\r\n"), 0);
  ::umask(mask);
  EXPECT_EQ(modeOf("fresh.txt") & 07777, 0644u);
}

TEST(PlatformOutput, TheReplacedFilesOwnerAndGroupAreKeptWhereAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file another owner";
  ScopedFolder folder;
  ScopedFolder::write("out.txt", "old");
  ASSERT_EQ(::chown("out.txt", 65534, 65534), 0);
  ::chmod("out.txt", 0640);
  EXPECT_EQ(writeOutput("out.txt", "new\r\n"), 0);
  struct stat info {};
  ASSERT_EQ(::stat("out.txt", &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

struct LinkCase {
  const char* label;
  std::function<void()> setUp;
  const char* name;
  const char* target;  // the file that must hold the new content
};

// A link keeps being a link: the file it leads to gets the new content, in its own folder.
TEST(PlatformOutput, LinksAreFollowedToTheFileTheyLeadTo) {
  const LinkCase cases[] = {
      {"link to a file in a subfolder",
       [] {
         ScopedFolder::write("sub/real.txt", "old");
         fs::create_symlink("sub/real.txt", "out.txt");
       },
       "out.txt", "sub/real.txt"},
      {"relative link inside a subfolder",
       [] {
         ScopedFolder::write("sub/real.txt", "old");
         fs::create_symlink("real.txt", "sub/out.txt");
       },
       "sub/out.txt", "sub/real.txt"},
      {"chain of two links",
       [] {
         ScopedFolder::write("sub/real.txt", "old");
         fs::create_symlink("sub/real.txt", "middle.txt");
         fs::create_symlink("middle.txt", "out.txt");
       },
       "out.txt", "sub/real.txt"},
      {"absolute link",
       [] {
         ScopedFolder::write("sub/real.txt", "old");
         fs::create_symlink(fs::absolute("sub/real.txt"), "out.txt");
       },
       "out.txt", "sub/real.txt"},
      {"link to a file not made yet", [] { fs::create_symlink("sub/new.txt", "out.txt"); },
       "out.txt", "sub/new.txt"},
  };
  for (const LinkCase& c : cases) {
    ScopedFolder folder;
    fs::create_directory("sub");
    c.setUp();
    EXPECT_EQ(writeOutput(c.name, "new\r\n"), 0) << c.label;
    EXPECT_TRUE(fs::is_symlink(c.name)) << c.label;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.target))) << c.label;
    EXPECT_EQ(ScopedFolder::read(c.target), "new\r\n") << c.label;
    EXPECT_TRUE(hiddenEntries().empty() && hiddenEntries("sub").empty()) << c.label;
  }
}

// A FIFO gets the bytes straight: nothing is created beside it and it stays a FIFO.
TEST(PlatformOutput, AFifoIsWrittenStraight) {
  ScopedFolder folder;
  ASSERT_EQ(::mkfifo("pipe.txt", 0644), 0);
  std::string received;
  std::thread reader([&received] {
    int fd = ::open("pipe.txt", O_RDONLY);
    char buffer[64];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    ::close(fd);
  });
  OutputFile output;
  int created = platform::createOutput("pipe.txt", output);
  EXPECT_TRUE(output.straight);
  if (created == 0) {
    EXPECT_EQ(platform::writeFile(output.handle, "1\r\n2\r\n", 6), 0);
    EXPECT_EQ(platform::commitOutput(output), 0);
  }
  reader.join();
  EXPECT_EQ(created, 0);
  EXPECT_EQ(received, "1\r\n2\r\n");
  EXPECT_TRUE(S_ISFIFO(modeOf("pipe.txt")));
  EXPECT_EQ(ScopedFolder::names(), std::vector<std::string>{"pipe.txt"});
}

// A character device (the null device, made here) is written straight and stays a device.
TEST(PlatformOutput, ACharacterDeviceIsWrittenStraight) {
  ScopedFolder folder;
  if (::mknod("null.txt", S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "cannot make a device node here";
  }
  fs::create_symlink("null.txt", "link.txt");
  for (const char* name : {"null.txt", "link.txt"}) {
    EXPECT_EQ(writeOutput(name, "1\r\n"), 0) << name;
  }
  EXPECT_TRUE(S_ISCHR(modeOf("null.txt")));
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(ScopedFolder::names(), (std::vector<std::string>{"link.txt", "null.txt"}));
}

}  // namespace
