#pragma once

// Which label a person reads as the heading of each edit or list box, for assistive technology.

#include <vector>

namespace vcl::detail {

struct Span {
    int left, top, right, bottom;  // right and bottom are just past the edge
};

// For each box, the index of its heading among the labels, or -1: a label whose bottom edge is
// at or above the box's top and that shares some of the box's width; the nearest above wins,
// then the widest overlap, then the first label. One sweep down the window, so that the cost,
// for any layout, grows with the number of controls times its logarithm, not with labels times
// boxes.
std::vector<int> HeadingsOf(const std::vector<Span>& labels, const std::vector<Span>& boxes);

}  // namespace vcl::detail
