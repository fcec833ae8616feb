#pragma once
// Counts the heap allocations made while an AllocationCount lives, on this thread. The counting
// allocation functions of the meta test program are in UnitModelAllocationTest.cpp.

namespace hm::test {

void BeginAllocationCount();
long EndAllocationCount();

class AllocationCount {
public:
    AllocationCount() { BeginAllocationCount(); }
    ~AllocationCount() { (void)EndAllocationCount(); }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    long Value() const;
};

}  // namespace hm::test
