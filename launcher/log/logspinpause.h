#pragma once
// The pause inside the log writer's spin-waits: the processor's spin-wait hint where it has
// one, which lets a sibling hardware thread run and saves power without leaving the core;
// elsewhere a yield to the scheduler, which costs more but still lets the holder run.

#if defined(__i386__) || defined(__x86_64__)
inline void logSpinPause()
{
    __builtin_ia32_pause();
}
#elif defined(_M_IX86) || defined(_M_X64)
#include <immintrin.h>
inline void logSpinPause()
{
    _mm_pause();
}
#elif defined(__aarch64__) || (defined(__ARM_ARCH) && __ARM_ARCH >= 7)
inline void logSpinPause()
{
    __asm__ __volatile__("yield" ::: "memory");
}
#else
#include <thread>
inline void logSpinPause()
{
    std::this_thread::yield();
}
#endif
