// Work split into parts that run at once on the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace textio {

// How many parts the machine runs at once: its cores, at least 1.
std::size_t parallel_parts();

// Runs part(0) to part(count - 1): part 0 on the calling thread, the others
// on helper threads, all at once. The helpers are started as they are first
// needed, take no interrupts and wait for more work until the program ends;
// parts no helper takes (none could be started, or run_parts was called from
// inside a part) run on the calling thread. Returns when every part has
// ended; the first exception of a part (in the order of the parts) then
// reaches the caller.
void run_parts(std::size_t count, const std::function<void(std::size_t)>& part);

}  // namespace textio
