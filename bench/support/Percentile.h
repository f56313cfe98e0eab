#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The value below which a share `p` (0..1) of the samples lie: the sample at
// that rank, none made up between two. 0 for no samples.
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}
