/*
 * Lowers only the calling thread, and only on Linux; elsewhere the call does nothing.
 */
#include "engine/core/IdleWorkQueue.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#endif

namespace engine {

void LowerThreadPriority() {
#ifdef __linux__
    // SCHED_IDLE requires a static priority of 0.
    sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0) setpriority(PRIO_PROCESS, 0, 19);
#endif
}

} // namespace engine
