// The heading of each box, found in one sweep, against the rule read plainly: every label
// weighed for every box. Random layouts on a coarse grid, so that edges, bottoms and overlaps
// often tie, with labels and boxes of no width among them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Headings.h"

using vcl::detail::Span;

namespace {

// The nearest label above that shares some width; then the widest overlap; then the first.
int PlainHeading(const std::vector<Span>& labels, const Span& box) {
    int best = -1, bestGap = 0, bestOverlap = 0;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        const Span& l = labels[i];
        const int gap = box.top - l.bottom;
        const int overlap = std::min(l.right, box.right) - std::max(l.left, box.left);
        if (gap < 0 || overlap <= 0) continue;
        if (best < 0 || gap < bestGap || (gap == bestGap && overlap > bestOverlap)) {
            best = i, bestGap = gap, bestOverlap = overlap;
        }
    }
    return best;
}

Span RandomSpan(std::mt19937& random, int grid) {
    std::uniform_int_distribution<int> at(0, grid), size(0, grid / 3);
    const int left = at(random) * 8, top = at(random) * 8;
    return {left, top, left + size(random) * 8, top + size(random) * 4};
}

}  // namespace

TEST(Headings, OneSweepFindsWhatWeighingEveryLabelFinds) {
    std::mt19937 random(13);
    for (int layout = 0; layout < 400; ++layout) {
        const int grid = 2 + layout % 30;
        std::vector<Span> labels(layout % 40), boxes(1 + layout % 25);
        for (Span& l : labels) l = RandomSpan(random, grid);
        for (Span& b : boxes) b = RandomSpan(random, grid);
        const std::vector<int> found = vcl::detail::HeadingsOf(labels, boxes);
        ASSERT_EQ(found.size(), boxes.size());
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            ASSERT_EQ(found[b], PlainHeading(labels, boxes[b])) << "layout " << layout << ", box " << b;
        }
    }
}

TEST(Headings, AWindowOfManyRows) {
    // Each box under its own label, in rows of ten across, and one box above every label.
    std::vector<Span> labels, boxes{{0, 0, 100, 10}};
    for (int i = 0; i < 1000; ++i) {
        const int left = (i % 10) * 120, top = 20 + (i / 10) * 40;
        labels.push_back({left, top, left + 100, top + 13});
        boxes.push_back({left, top + 16, left + 100, top + 37});
    }
    const std::vector<int> found = vcl::detail::HeadingsOf(labels, boxes);
    EXPECT_EQ(found[0], -1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(found[i + 1], i);
}

TEST(Headings, FiftyThousandControlsOnOneBottomEdge) {
    // 25,000 labels on one bottom edge, each overlapping each of 25,000 boxes below, by widths
    // that differ: the layout where weighing a row's labels for every box costs their product.
    // The sweep's choice, against the plain rule on every 61st box.
    constexpr int kEach = 25000;
    std::vector<Span> labels, boxes;
    auto spread = [](int i, int prime) { return static_cast<int>(static_cast<long long>(i) * prime % 20000); };
    for (int i = 0; i < kEach; ++i) {
        const int left = spread(i, 7919);
        labels.push_back({left, 0, left + 20000 + spread(i, 104729), 13});
        boxes.push_back({spread(i, 13), 20, 40000 + spread(i, 17), 41});
    }
    const std::vector<int> found = vcl::detail::HeadingsOf(labels, boxes);
    ASSERT_EQ(found.size(), boxes.size());
    for (int b = 0; b < kEach; b += 61) ASSERT_EQ(found[b], PlainHeading(labels, boxes[b])) << "box " << b;
}
