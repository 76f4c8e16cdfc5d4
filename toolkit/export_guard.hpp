// Every export runs its body through guarded(): no exception leaves the
// library; an allocation failure becomes FERROVEC_E_MEMORY.
#pragma once

#include "toolkit/ferrovec_abi.h"

#include <cstdint>
#include <new>

namespace ferrovec {

template <class Body>
std::int32_t guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return FERROVEC_E_MEMORY;
    } catch (...) {
        return FERROVEC_E_MEMORY; // nothing else is thrown inside; never let one out
    }
}

} // namespace ferrovec
