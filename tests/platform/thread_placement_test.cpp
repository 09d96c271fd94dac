// The pass's two threads kept on processors of their own, and the calling thread let go again.
#include "platform/thread_placement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

namespace {

// Reads a thread's affinity mask. A failed call is recorded as a test failure, and the set then
// stays empty from CPU_ZERO, so any later check finds no processor in it.
cpu_set_t processorsOf(pthread_t thread) {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(pthread_getaffinity_np(thread, sizeof set, &set), 0);
  return set;
}

// Gives the one processor a set holds, or -1 when it holds none or several, so one value both
// proves a thread is held to a single processor and names it: {3} gives 3, {1,3} gives -1.
int onlyProcessorIn(const cpu_set_t& set) {
  if (CPU_COUNT(&set) != 1) return -1;
  for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
    if (CPU_ISSET(processor, &set)) return processor;
  }
  return -1;
}

// A thread that waits until told to end, joined when the test is done with it.
class WaitingThread {
 public:
  // The thread spins with yield instead of ending, so its affinity can still be read and changed
  // while the test works on it.
  WaitingThread()
      : thread_([this] {
          while (!end_.load()) std::this_thread::yield();
        }) {}
  // end_ must be set before join; otherwise join would wait forever on the spinning loop.
  ~WaitingThread() {
    end_.store(true);
    thread_.join();
  }
  std::thread& thread() { return thread_; }

 private:
  // Declared before thread_, so it is built before the thread starts reading it.
  std::atomic<bool> end_{false};
  std::thread thread_;
};

// Holds the calling thread to the given processors for the test, then gives its own back.
class CallerHeldTo {
 public:
  // before_ is read before the mask is changed, so the destructor can hand the thread its own
  // processors back.
  explicit CallerHeldTo(const cpu_set_t& set) : before_(processorsOf(pthread_self())) {
    EXPECT_EQ(pthread_setaffinity_np(pthread_self(), sizeof set, &set), 0);
  }
  ~CallerHeldTo() { pthread_setaffinity_np(pthread_self(), sizeof before_, &before_); }

 private:
  cpu_set_t before_;
};

TEST(ThreadsApart, KeepsTheThreadsOnTwoProcessorsThenLetsTheCallerGo) {
  const cpu_set_t before = processorsOf(pthread_self());
  // With a single usable processor the two threads cannot be given different ones; that case
  // belongs to the next test.
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "this test may use only one processor";
  WaitingThread other;
  {
    platform::ThreadsApart apart(other.thread());
    ASSERT_TRUE(apart.placed());
    const int callerProcessor = onlyProcessorIn(processorsOf(pthread_self()));
    const int otherProcessor = onlyProcessorIn(processorsOf(other.thread().native_handle()));
    ASSERT_GE(callerProcessor, 0);
    ASSERT_GE(otherProcessor, 0);
    EXPECT_NE(callerProcessor, otherProcessor);
    EXPECT_TRUE(CPU_ISSET(callerProcessor, &before));
    EXPECT_TRUE(CPU_ISSET(otherProcessor, &before));
  }
  const cpu_set_t after = processorsOf(pthread_self());
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
  // Once the scope ends, the caller has its whole mask back, and usableProcessors is checked
  // against the count of that mask.
  EXPECT_EQ(platform::usableProcessors(), static_cast<unsigned>(CPU_COUNT(&before)));
}

TEST(ThreadsApart, LeavesThreadsHeldToOneProcessorAlone) {
  cpu_set_t one;
  CPU_ZERO(&one);
  // sched_getcpu gives the processor the caller runs on now, so the caller is held to one it is
  // surely allowed.
  CPU_SET(sched_getcpu(), &one);
  CallerHeldTo held(one);
  WaitingThread other;  // started on the caller's one processor, as threads inherit it
  const cpu_set_t otherBefore = processorsOf(other.thread().native_handle());
  {
    platform::ThreadsApart apart(other.thread());
    // With one processor there is no second one to give the other thread, so nothing is placed and
    // placed() is false.
    EXPECT_FALSE(apart.placed());
  }
  const cpu_set_t callerAfter = processorsOf(pthread_self());
  const cpu_set_t otherAfter = processorsOf(other.thread().native_handle());
  EXPECT_TRUE(CPU_EQUAL(&one, &callerAfter));
  // Neither thread's mask may change when nothing was placed.
  EXPECT_TRUE(CPU_EQUAL(&otherBefore, &otherAfter));
  EXPECT_EQ(platform::usableProcessors(), 1u);
}

}  // namespace

#else

TEST(ThreadsApart, PlacesNothingWhereTheSystemDoesNotLetIt) {
  std::atomic<bool> end{false};
  std::thread other([&] {
    while (!end.load()) std::this_thread::yield();
  });
  {
    platform::ThreadsApart apart(other);
    EXPECT_FALSE(apart.placed());
  }
  end.store(true);
  other.join();
  EXPECT_EQ(platform::usableProcessors(), std::thread::hardware_concurrency());
}

#endif
