#pragma once

// Counts the heap allocations the calling thread makes while an instance
// lives (the test binary replaces the global operator new for this).
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long count() const;
};
