// Where the pass's two threads run: each on a processor of its own while they hand each other
// blocks.
#pragma once

#include <thread>

#include "platform/processor_set.h"

namespace platform {

// Keeps the calling thread on the processor it runs on, and `other` on the next processor that
// the calling thread may use on another core (platform::processorApartFrom), while the object
// lives; then lets the calling thread run where it could before. Left to itself, the system at
// times woke one thread on the processor of the other and left it waiting there for
// milliseconds, the second processor idle: a one-minute year of 14 inputs took 0.80x to 0.82x
// its time with the threads kept apart (31 pairs). Does nothing where the calling thread may use
// only one processor, and where the system does not let a program place its threads (only
// Linux does here).
class ThreadsApart {
 public:
  explicit ThreadsApart(std::thread& other);
  ~ThreadsApart();
  ThreadsApart(const ThreadsApart&) = delete;
  ThreadsApart& operator=(const ThreadsApart&) = delete;

  // Whether the two threads were placed.
  bool placed() const { return placed_; }

 private:
  bool placed_ = false;
  // The processors that the calling thread could use before.
  ProcessorSet callerProcessors_;
};

// The processors that the calling thread may use: the system's count where it does not say.
unsigned usableProcessors();

}  // namespace platform
