#pragma once
// The processor time the calling thread has used, for benchmarks on a
// machine that other work shares: beside the time on the clock it shows how
// much of that time the thread itself ran.

#include <QtGlobal>

#include <ctime>

namespace kv::test {

inline qint64 threadCpuNanos()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace kv::test
