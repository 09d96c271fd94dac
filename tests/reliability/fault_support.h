// What the fault tests share: a request for the built program in a scratch folder, a copy of
// the program every user may start, folders opened to every user, and a small full disk.
#pragma once

#include <filesystem>
#include <string>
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
