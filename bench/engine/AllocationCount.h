#pragma once
// The heap allocations of a benchmark program so far. A program that links
// AllocationCount.cpp has its global operator new replaced by one that
// counts every allocation.
namespace benchsupport {

long AllocationCount();

} // namespace benchsupport
