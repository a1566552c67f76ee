// Allocation counting for the level physics bench (level_physics_bench_alloc.cpp replaces the global
// allocation functions and hooks Bullet's allocator; BM_LevelStepAllocations uses them).
//
//   bench::AllocationCount allocations;   // counting from here
//   Step();
//   allocations.count();                  // operator new and Bullet's allocations since
#pragma once

namespace bench {

class AllocationCount {
 public:
  AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  ~AllocationCount();
  long count() const;
  // False in the sanitizer build, whose allocator is its own: nothing is counted there.
  static bool Available();
};

}  // namespace bench
