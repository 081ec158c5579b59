// allocation_count.h: how many times the process has called operator new.
#pragma once

namespace lumeno::bench {

long allocations();

}  // namespace lumeno::bench
