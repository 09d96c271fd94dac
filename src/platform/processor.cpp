// The processor's features, as the C library or the processor itself tells them.
#include "platform/processor.h"

#include <cstddef>  // defines __GLIBC__ on glibc

#if defined(__x86_64__) && defined(__GLIBC__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>

bool platform::processorHasAvx2() {
  return CPU_FEATURE_ACTIVE(AVX2);
}

#elif (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)

bool platform::processorHasAvx2() {
  return __builtin_cpu_supports("avx2");
}

#else

bool platform::processorHasAvx2() {
  return false;
}

#endif
