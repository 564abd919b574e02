#pragma once

namespace bench {

/// Allocations made by the whole process so far. A benchmark that calls it
/// links the counting operator new in with it.
long long Allocations();

} // namespace bench
