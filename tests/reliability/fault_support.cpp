// Requests, an everyone-may-run copy of the program, open folders and a small mounted disk.
#include "reliability/fault_support.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace fs = std::filesystem;

ProcessRequest requestIn(const ScratchFolder& folder, const std::string& input) {
  ProcessRequest request;
  request.program = SUPERPOSE_EXECUTABLE;
  request.workingFolder = folder.path().string();
  request.input = input;
  // Sixty seconds is only the default; callers may shorten it, as the output target cases do with
  // 30.
  request.timeLimitSeconds = 60;
  return request;
}

const std::string& programForEveryone() {
  static const ScratchFolder* holder = new ScratchFolder();  // kept until the binary ends
  // The lambda runs once, on the first call, so every later call returns the same path without
  // copying again.
  static const std::string path = [] {
    fs::path copy = holder->path() / "superpose";
    fs::copy_file(SUPERPOSE_EXECUTABLE, copy, fs::copy_options::overwrite_existing);
    // The folder loses write rights for group and others but keeps their read and search rights,
    // so another user can reach the copy without adding files beside it.
    fs::permissions(holder->path(),
                    fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    // This is mode 0755: only the owner may change the copy, and anyone may read and start it.
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return copy.string();
  }();
  return path;
}

void openToEveryone(const fs::path& folder) {
  fs::permissions(folder, fs::perms::all);
}

std::vector<std::string> hiddenNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] == '.') names.push_back(name);
  }
  return names;
}

bool setAppendOnly(const fs::path& name, bool on) {
  // O_NONBLOCK keeps the open from waiting when the name is a FIFO or a device, and a read-only
  // descriptor is enough for the attribute calls.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  // The flags are read first so that setting them again changes only the append bit and keeps all
  // the others.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
  // The set runs only if the get worked; setting the bit can also be refused for lack of
  // privilege, and either way the result is false.
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

SmallDisk::SmallDisk(const fs::path& folder, long bytes) : folder_(folder) {
  fs::create_directories(folder);
  // Without root, no mount is attempted and mounted_ stays false.
  if (::geteuid() != 0) {
    reason_ = "mounting a small disk needs root";
    return;
  }
  // The size is given in bytes, so 8192 gives "size=8192".
  std::string options = "size=" + std::to_string(bytes);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    reason_ = std::string("the system refused to mount a small disk: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH unmounts lazily, so the disk goes even while a file on it is still open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

FifoReader::FifoReader(const fs::path& fifo) {
  // A non-blocking read open of a FIFO succeeds with no writer present, and the descriptor is set
  // before the thread starts reading it.
  fd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  thread_ = std::thread([this] { readAll(); });
}

const std::string& FifoReader::finish() {
  // The thread is joined before the descriptor is closed, so it never reads a closed descriptor.
  // Setting fd_ to -1 makes a second call, such as the one from the destructor, return at once.
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return received_;
}

void FifoReader::readAll() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  char buffer[65536];
  // If the open failed, fd_ is -1, the loop never runs and the result stays empty.
  while (fd_ >= 0 && std::chrono::steady_clock::now() < deadline) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
    // A read of 0 also happens before any writer has opened the FIFO, so it counts as the end only
    // once something has arrived. A writer that sends nothing keeps the loop going until the
    // deadline.
    if (n == 0 && !received_.empty()) return;  // the writer has closed it
    // A negative result means a writer holds the FIFO open but no data has come yet.
    if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
