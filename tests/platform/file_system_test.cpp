// The POSIX platform layer on real files: failure codes of reading, case-ignoring search, file
// identity, and the console's break and pipe handling (in forked children).
#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/break_signal.h"
#include "platform/console.h"
#include "platform/unprivileged.h"
#include "support/scoped_folder.h"

namespace {

using platform::PathText;

struct OpenCase {
  const char* label;
  const char* name;
  int expected;
};

// Expected codes: a missing file is 2, a missing or non-folder path component is 3, and a
// directory opened as a file is 5.
TEST(PlatformFiles, OpenForReadingGivesTheProgramsCodes) {
  ScopedFolder folder;
  ScopedFolder::write("file.txt", "1\r\n");
  std::filesystem::create_directory("adir");
  const OpenCase cases[] = {
      {"missing file", "nothing.txt", 2},
      {"missing folder", "nofolder/file.txt", 3},
      {"file used as folder", "file.txt/x.txt", 3},
      {"a directory", "adir", 5},
  };
  for (const OpenCase& c : cases) {
    platform::OpenResult result = platform::openFileForReading(c.name);
    EXPECT_EQ(result.failure, c.expected) << c.label;
    // A failed open never hands back a usable handle.
    EXPECT_EQ(result.handle, platform::kNoFile) << c.label;
  }
}

// A 3-byte buffer splits the 5 bytes into 3 then 2. A count of 0 with failure 0 then marks the end
// of the file.
TEST(PlatformFiles, ReadsAFileInPiecesUntilItsEnd) {
  ScopedFolder folder;
  ScopedFolder::write("file.txt", "12345");
  platform::OpenResult opened = platform::openFileForReading("file.txt");
  ASSERT_EQ(opened.failure, 0);
  char buffer[3];
  platform::IoResult first = platform::readFile(opened.handle, buffer, sizeof buffer);
  EXPECT_EQ(first.count, 3u);
  EXPECT_EQ(std::string(buffer, 3), "123");
  EXPECT_EQ(platform::readFile(opened.handle, buffer, sizeof buffer).count, 2u);
  platform::IoResult end = platform::readFile(opened.handle, buffer, sizeof buffer);
  EXPECT_EQ(end.count, 0u);
  EXPECT_EQ(end.failure, 0);
  EXPECT_EQ(platform::closeFile(opened.handle), 0);
}

// Every write to /dev/full fails with ENOSPC, which maps to 101.
TEST(PlatformFiles, AFullDiskIsCode101) {
  int device = ::open("/dev/full", O_WRONLY);
  if (device < 0) GTEST_SKIP() << "no /dev/full on this system";
  EXPECT_EQ(platform::writeFile(device, "1\r\n", 3), 101);
  ::close(device);
}

TEST(PlatformFiles, NoFreeFileHandleIsCode4) {
  ScopedFolder folder;
  ScopedFolder::write("file.txt", "1");
  int status = runUnprivileged([] {
    // With a limit of 0 the open cannot get a descriptor and fails with EMFILE, which maps to 4.
    // The value 99 marks that the limit itself could not be set.
    rlimit limit{0, 0};  // no descriptor may be opened at all
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 99;
    return platform::openFileForReading("file.txt").failure;
  });
  if (status == kCannotDropRights) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(status, 4);
}

TEST(PlatformFiles, RefusedReadingIsCode5) {
  ScopedFolder folder;
  // The folder must be reachable by the unprivileged user so that only the file's own permissions
  // refuse the read.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  ScopedFolder::write("secret.txt", "1");
  std::filesystem::permissions("secret.txt", std::filesystem::perms::none);
  // This runs unprivileged because a superuser may read a file even with no permission bits set.
  int status = runUnprivileged([] { return platform::openFileForReading("secret.txt").failure; });
  if (status == kCannotDropRights) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(status, 5);
}

struct SearchCase {
  const char* label;
  std::vector<const char*> files;
  const char* query;
  const char* expected;  // nullptr: not found
};

// Case is ignored only when the exact name is absent. Among several case variants the first in
// byte order wins, and "06DHW004.TXT" sorts before "06dhw004.txt" because upper-case letters have
// lower byte values. The name must match in full, so a longer name does not count.
TEST(PlatformSearch, FindsRegularFilesIgnoringCaseAndPrefersTheExactName) {
  const SearchCase cases[] = {
      {"exact name", {"06DHW004.txt"}, "06DHW004.txt", "06DHW004.txt"},
      {"other case on disk", {"06dhw004.TXT"}, "06DHW004.txt", "06dhw004.TXT"},
      {"exact preferred",
       {"06dhw004.txt", "06DHW004.txt", "06DHW004.TXT"},
       "06DHW004.txt",
       "06DHW004.txt"},
      {"first in byte order among others",
       {"06dhw004.txt", "06DHW004.TXT"},
       "06Dhw004.txt",
       "06DHW004.TXT"},
      {"nothing like it", {"06DHW008.txt"}, "06DHW004.txt", nullptr},
      {"longer name is no match", {"06DHW004.txt.bak"}, "06DHW004.txt", nullptr},
      {"in a subfolder", {"sub/06dhw004.txt"}, "sub/06DHW004.TXT", "sub/06dhw004.txt"},
      {"empty name", {"06DHW004.txt"}, "", nullptr},
  };
  for (const SearchCase& c : cases) {
    // A fresh folder for each case keeps the previous case's files from matching.
    ScopedFolder folder;
    std::filesystem::create_directory("sub");
    for (const char* name : c.files) ScopedFolder::write(name, "1\r\n");
    std::optional<PathText> found = platform::findRegularFileIgnoringCase(c.query);
    if (c.expected == nullptr) {
      // The message dereferences found, but gtest builds it only when the expectation fails, that
      // is, when a value is present.
      EXPECT_FALSE(found.has_value()) << c.label << ": " << found->chars;
    } else {
      ASSERT_TRUE(found.has_value()) << c.label;
      EXPECT_STREQ(found->chars, c.expected) << c.label;
    }
  }
}

// A directory never counts as a file, even under a matching name, and neither does a link whose
// target is missing. A link to a regular file is found under the link's own name, not the
// target's.
TEST(PlatformSearch, DirectoriesAndDanglingLinksAreNotFilesButLinksToFilesAre) {
  ScopedFolder folder;
  std::filesystem::create_directory("06DHW004.txt");
  std::filesystem::create_directory("06dhw008.txt");
  ScopedFolder::write("target.txt", "1");
  std::filesystem::create_symlink("target.txt", "06dhw016.txt");
  std::filesystem::create_symlink("missing.txt", "06DHW032.txt");
  EXPECT_FALSE(platform::findRegularFileIgnoringCase("06DHW004.txt").has_value());
  EXPECT_FALSE(platform::findRegularFileIgnoringCase("06DHW008.txt").has_value());
  EXPECT_FALSE(platform::findRegularFileIgnoringCase("06DHW032.txt").has_value());
  std::optional<PathText> linked = platform::findRegularFileIgnoringCase("06DHW016.txt");
  ASSERT_TRUE(linked.has_value());
  EXPECT_STREQ(linked->chars, "06dhw016.txt");
}

TEST(PlatformIdentity, TellsOneFileFromAnother) {
  ScopedFolder folder;
  ScopedFolder::write("a.txt", "1");
  ScopedFolder::write("b.txt", "1");
  std::filesystem::create_hard_link("a.txt", "link.txt");
  // Hard links share one identity and distinct files have different ones. A missing name has no
  // identity.
  EXPECT_EQ(platform::identityOfName("a.txt"), platform::identityOfName("link.txt"));
  EXPECT_NE(platform::identityOfName("a.txt"), platform::identityOfName("b.txt"));
  EXPECT_FALSE(platform::identityOfName("missing.txt").has_value());
  platform::OpenResult opened = platform::openFileForReading("link.txt");
  ASSERT_EQ(opened.failure, 0);
  // The identity of an open handle matches the identity obtained through any of the file's names.
  EXPECT_EQ(platform::identityOfOpenFile(opened.handle), platform::identityOfName("a.txt"));
  platform::closeFile(opened.handle);
}

TEST(PlatformBreak, TheSignalOnlyRaisesTheFlagUntilHandlingIsRemoved) {
  // Returns 1 and 2 mark which check failed. The expected 128 + SIGINT, rather than 3, shows that
  // the last raise ended the child once handling was removed.
  EXPECT_EQ(inChild([] {
              platform::installBreakHandling();
              if (platform::breakRequested()) return 1;
              ::raise(SIGINT);
              ::raise(SIGTERM);
              if (!platform::breakRequested()) return 2;
              platform::removeBreakHandling();
              ::raise(SIGINT);
              return 3;
            }),
            128 + SIGINT);
}

TEST(PlatformBreak, AWaitingConsoleReadReturnsAtTheBreak) {
  // The parent keeps the write end of input open, so the child's read waits instead of seeing an
  // end of input.
  int input[2];
  int ready[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(input[0], 0);
    platform::installBreakHandling();
    ::write(ready[1], "r", 1);
    char buffer[16];
    platform::IoResult result = platform::readStandardInput(buffer, sizeof buffer);
    bool asDocumented = result.count == 0 && result.failure == 0 && platform::breakRequested();
    ::_exit(asDocumented ? 42 : 1);
  }
  char signal;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  // The sleep makes it likely, though not certain, that the child is already blocked in the read
  // when the signal comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the child start waiting
  ::kill(child, SIGINT);
  int status = 0;
  // Polls for up to 200 x 10 ms, about two seconds.
  for (int tries = 0; tries < 200 && ::waitpid(child, &status, WNOHANG) == 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // If the loop already reaped the child, this waitpid returns -1, not 0, and the status from the
  // loop stands.
  if (::waitpid(child, &status, WNOHANG) == 0) {  // still waiting: the break was missed
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the console read did not return at the break";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42);
  for (int fd : {input[0], input[1], ready[0], ready[1]}) ::close(fd);
}

// A file read or write that waits (a pipe) when the break comes gives the break's own code.
TEST(PlatformBreak, AWaitingFileReadOrWriteEndsWithTheBreaksCode) {
  for (bool writing : {false, true}) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
      int data[2];
      // The child holds both ends of data. The read waits because a writer exists, and the write
      // waits because a reader exists that never reads.
      if (::pipe(data) != 0) ::_exit(1);
      platform::installBreakHandling();
      ::write(ready[1], "r", 1);
      int failure;
      if (writing) {  // nobody reads: the pipe fills and the write waits
        // One mebibyte is more than a pipe usually buffers, so the write blocks partway.
        static char block[1 << 20];
        failure = platform::writeFile(data[1], block, sizeof block);
      } else {  // nothing comes: the read waits
        char buffer[16];
        failure = platform::readFile(data[0], buffer, sizeof buffer).failure;
      }
      ::_exit(failure == platform::kInterruptedByBreak && platform::breakRequested() ? 42 : 1);
    }
    char signal;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGINT);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << (writing ? "write" : "read");
    ::close(ready[0]);
    ::close(ready[1]);
  }
}

// Signals the parent ignored stay ignored (nohup), also after the handling is removed; a write
// beyond the file-size limit fails as a full disk instead of ending the process.
TEST(PlatformBreak, IgnoredSignalsStayIgnoredAndTheFileSizeLimitIsAFullDisk) {
  EXPECT_EQ(inChild([] {
              // SIGHUP is ignored before installation. The raise must then leave the flag down,
              // and the later raise after removal must not end the child.
              std::signal(SIGHUP, SIG_IGN);
              platform::installBreakHandling();
              ::raise(SIGHUP);
              if (platform::breakRequested()) return 1;
              // A 4-byte limit makes the 6-byte write exceed it. By default that sends SIGXFSZ,
              // whose default action ends the process; here the write must fail with 101 instead.
              rlimit limit{4, 4};
              if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
              ScopedFolder folder;
              platform::OutputFile output;
              if (platform::createOutput("out.txt", output) != 0) return 3;
              int failure = platform::writeFile(output.handle, "123456", 6);
              platform::discardOutput(output);
              if (failure != 101) return 4;
              ::raise(SIGTERM);
              // Handling is still in place here, so SIGTERM only raises the flag.
              if (!platform::breakRequested()) return 5;
              platform::removeBreakHandling();
              ::raise(SIGHUP);
              return 42;
            }),
            42);
}

TEST(PlatformConsole, ReadsWhatStandardInputHolds) {
  EXPECT_EQ(inChild([] {
              int input[2];
              if (::pipe(input) != 0) return 1;
              ::write(input[1], "6\r\n", 3);
              ::close(input[1]);
              ::dup2(input[0], 0);
              char buffer[16];
              platform::IoResult first = platform::readStandardInput(buffer, sizeof buffer);
              platform::IoResult end = platform::readStandardInput(buffer, sizeof buffer);
              bool ok = first.count == 3 && std::string(buffer, 3) == "6\r\n" && end.count == 0 &&
                        end.failure == 0;
              return ok ? 0 : 2;
            }),
            0);
}

// A full pipe in non-blocking mode is waited for until it takes more; nothing is lost.
TEST(PlatformConsole, ANonBlockingOutputThatIsFullIsWaitedFor) {
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(output[0]);
    ::dup2(output[1], 1);
    ::fcntl(1, F_SETFL, O_NONBLOCK);
    platform::installBreakHandling();
    static char text[1 << 18];
    std::memset(text, 'x', sizeof text);
    ::_exit(platform::writeStandardOutput(text, sizeof text));
  }
  ::close(output[1]);
  // The parent closes its write end before this point, so its read loop ends once the child exits.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the pipe is full by now
  std::size_t received = 0;
  char buffer[65536];
  for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;) received += n;
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // 1 << 18 is 262144 bytes, the whole text.
  EXPECT_EQ(received, std::size_t{1} << 18);
  ::close(output[0]);
}

TEST(PlatformConsole, AClosedPipeGivesTheWriteFailureNotTheEndOfTheProcess) {
  EXPECT_EQ(inChild([] {
              int output[2];
              if (::pipe(output) != 0) return 1;
              ::close(output[0]);
              ::dup2(output[1], 1);
              platform::installBreakHandling();
              return platform::writeStandardOutput("text\r\n", 6);
            }),
            101);
}

}  // namespace
