// Placing the pass's threads on processors: with the thread affinity of Linux, nothing elsewhere.
#include "platform/thread_placement.h"

#if defined(__linux__)
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <string>

namespace {

static_assert(CPU_SETSIZE == platform::kMostProcessors);

// The calling thread's processors; false where the system does not tell (more processors than
// a cpu_set_t holds).
bool callerProcessors(cpu_set_t& set) {
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0;
}

platform::ProcessorSet asProcessorSet(const cpu_set_t& set) {
  platform::ProcessorSet processors;
  for (int processor = 0; processor < platform::kMostProcessors; ++processor) {
    if (CPU_ISSET(processor, &set)) processors.set(static_cast<std::size_t>(processor));
  }
  return processors;
}

// The processors that share a core with `processor` (its hardware threads, itself among them),
// as the system lists them; none where it does not tell.
platform::ProcessorSet coreOf(int processor) {
  const std::string path =
      "/sys/devices/system/cpu/cpu" + std::to_string(processor) + "/topology/thread_siblings_list";
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return {};
  char text[256];
  const ssize_t length = ::read(file, text, sizeof text);
  ::close(file);
  if (length <= 0) return {};
  return platform::parseProcessorList(std::string_view(text, static_cast<std::size_t>(length)))
      .value_or(platform::ProcessorSet{});
}

cpu_set_t asCpuSet(const platform::ProcessorSet& processors) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int processor = 0; processor < platform::kMostProcessors; ++processor) {
    if (processors.test(static_cast<std::size_t>(processor))) CPU_SET(processor, &set);
  }
  return set;
}

cpu_set_t onlyProcessor(int processor) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(processor, &set);
  return set;
}

}  // namespace

platform::ThreadsApart::ThreadsApart(std::thread& other) {
  cpu_set_t usable;
  if (!callerProcessors(usable) || CPU_COUNT(&usable) < 2) return;
  const int here = sched_getcpu();
  if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &usable)) return;
  // The next usable processor after this one on another core: two hardware threads of one
  // core share its units, where the system would otherwise spread the threads over two cores.
  const ProcessorSet usableSet = asProcessorSet(usable);
  const int there = processorApartFrom(here, usableSet, coreOf(here));
  if (there < 0) return;
  const cpu_set_t otherOnly = onlyProcessor(there);
  if (pthread_setaffinity_np(other.native_handle(), sizeof otherOnly, &otherOnly) != 0) return;
  const cpu_set_t callerOnly = onlyProcessor(here);
  if (pthread_setaffinity_np(pthread_self(), sizeof callerOnly, &callerOnly) != 0) {
    // The other thread alone kept on its processor may still share it: let it go again.
    pthread_setaffinity_np(other.native_handle(), sizeof usable, &usable);
    return;
  }
  callerProcessors_ = usableSet;
  placed_ = true;
}

platform::ThreadsApart::~ThreadsApart() {
  if (!placed_) return;
  const cpu_set_t usable = asCpuSet(callerProcessors_);
  pthread_setaffinity_np(pthread_self(), sizeof usable, &usable);
}

unsigned platform::usableProcessors() {
  cpu_set_t usable;
  if (callerProcessors(usable) && CPU_COUNT(&usable) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&usable));
  }
  return std::thread::hardware_concurrency();
}

#else

platform::ThreadsApart::ThreadsApart(std::thread&) {}

platform::ThreadsApart::~ThreadsApart() = default;

unsigned platform::usableProcessors() {
  return std::thread::hardware_concurrency();
}

#endif
