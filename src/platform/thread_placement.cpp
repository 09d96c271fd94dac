// Placing the pass's threads on processors: with the thread affinity of Linux, nothing elsewhere.
#include "platform/thread_placement.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

#include <cstring>

namespace {

static_assert(sizeof(cpu_set_t) <= sizeof(std::array<std::uint64_t, 16>));

// The calling thread's processors; false where the system does not tell (more processors than
// a cpu_set_t holds).
bool callerProcessors(cpu_set_t& set) {
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0;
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
  // The next usable processor after this one, from the first again past the last.
  int there = here;
  do {
    there = (there + 1) % CPU_SETSIZE;
  } while (!CPU_ISSET(there, &usable));
  const cpu_set_t otherOnly = onlyProcessor(there);
  if (pthread_setaffinity_np(other.native_handle(), sizeof otherOnly, &otherOnly) != 0) return;
  const cpu_set_t callerOnly = onlyProcessor(here);
  if (pthread_setaffinity_np(pthread_self(), sizeof callerOnly, &callerOnly) != 0) {
    // The other thread alone kept on its processor may still share it: let it go again.
    pthread_setaffinity_np(other.native_handle(), sizeof usable, &usable);
    return;
  }
  std::memcpy(callerProcessors_.data(), &usable, sizeof usable);
  placed_ = true;
}

platform::ThreadsApart::~ThreadsApart() {
  if (!placed_) return;
  cpu_set_t usable;
  std::memcpy(&usable, callerProcessors_.data(), sizeof usable);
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
