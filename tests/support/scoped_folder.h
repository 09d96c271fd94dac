// A temporary folder that is the current directory while it lives, removed with everything in
// it afterwards (read-only files included).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class ScopedFolder {
 public:
  // Draws a random number below one billion for the name and retries until create_directory
  // reports that it made a new folder, so a folder that already exists is never taken over; the
  // working directory changes only after creation succeeds.
  ScopedFolder() {
    std::random_device entropy;
    std::mt19937_64 random(entropy());
    std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      path_ = (base / ("superpose-test-" + std::to_string(random() % 1000000000))).string();
    } while (!std::filesystem::create_directory(path_));
    // Saved before the switch so that the destructor can return to it.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScopedFolder() {
    // Each step passes this error_code, so a failing step is skipped instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // Rights are widened on the folder first and then on each entry before the iterator steps into
    // it, so remove_all can enter locked subfolders and delete read-only files.
    std::filesystem::permissions(path_, std::filesystem::perms::all, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedFolder(const ScopedFolder&) = delete;
  ScopedFolder& operator=(const ScopedFolder&) = delete;

  const std::string& path() const { return path_; }

  // The static helpers take names relative to the current directory, which is this folder while
  // the object lives; write replaces any earlier content.
  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The names in a folder, sorted.
  static std::vector<std::string> names(const std::string& folder = ".") {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::string path_;
  std::filesystem::path previous_;
};
