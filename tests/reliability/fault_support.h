// What the fault tests share: a request for the built program in a scratch folder, a copy of
// the program every user may start, folders opened to every user, and a small full disk.
#pragma once

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/process_runner.h"

// A run of the built program in the folder with the given standard input, to be adjusted.
ProcessRequest requestIn(const ScratchFolder& folder, const std::string& input);

// The path of a copy of the program that any user may read and start (the build folder may be
// closed to them). Made once per test binary.
const std::string& programForEveryone();

// Gives every user all rights on the folder, so an unprivileged run may create files in it.
void openToEveryone(const std::filesystem::path& folder);

// The entries of a folder that a run leaves behind besides the expected ones: hidden names,
// which is how temporary outputs are named.
std::vector<std::string> hiddenNames(const std::filesystem::path& folder);

// Sets or clears a file's append-only attribute; false where the file system has none.
bool setAppendOnly(const std::filesystem::path& name, bool on);

// A memory file system of a few kilobytes mounted on a folder for the life of the value, so a
// write into it meets a really full disk. Needs root; otherwise (or when the system refuses)
// mounted() is false and reason() says why.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, long bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string reason_;
};

// Reads a FIFO while a run writes it, until the writer closes it (at most 30 seconds); the
// reader is there from the start, so the run's open of the FIFO does not wait.
class FifoReader {
 public:
  explicit FifoReader(const std::filesystem::path& fifo);
  ~FifoReader() { finish(); }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // Waits for the end and gives all that was read.
  const std::string& finish();

 private:
  void readAll();

  int fd_ = -1;
  std::thread thread_;
  std::string received_;
};
