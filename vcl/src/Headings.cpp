#include "Headings.h"

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>

namespace vcl::detail {

namespace {

// The lowest label bottom so far over each stretch between two label edges: a raise over a
// range of stretches, and the highest value over a range, each in logarithmic time.
class LowestBottoms {
public:
    explicit LowestBottoms(std::size_t stretches)
        : size_(std::max<std::size_t>(stretches, 1)), whole_(4 * size_, INT_MIN), tag_(4 * size_, INT_MIN) {}

    void Raise(std::size_t from, std::size_t to, int value) { Raise(1, 0, size_, from, to, value); }
    int Highest(std::size_t from, std::size_t to) const { return Highest(1, 0, size_, from, to); }

private:
    void Raise(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from, std::size_t to, int value) {
        if (to <= lo || hi <= from) return;
        if (from <= lo && hi <= to) {
            tag_[node] = std::max(tag_[node], value);
            whole_[node] = std::max(whole_[node], value);
            return;
        }
        const std::size_t mid = (lo + hi) / 2;
        Raise(2 * node, lo, mid, from, to, value);
        Raise(2 * node + 1, mid, hi, from, to, value);
        whole_[node] = std::max({tag_[node], whole_[2 * node], whole_[2 * node + 1]});
    }
    int Highest(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from, std::size_t to) const {
        if (to <= lo || hi <= from) return INT_MIN;
        if (from <= lo && hi <= to) return whole_[node];
        const std::size_t mid = (lo + hi) / 2;
        return std::max(
            {tag_[node], Highest(2 * node, lo, mid, from, to), Highest(2 * node + 1, mid, hi, from, to)});
    }

    std::size_t size_;
    std::vector<int> whole_;  // the highest value anywhere below the node
    std::vector<int> tag_;    // a value raised over the node's whole range
};

// The labels of one bottom edge, by left edge, with the furthest right edge up to each.
struct Row {
    std::vector<int> labels;
    std::vector<int> reach;
};

}  // namespace

std::vector<int> HeadingsOf(const std::vector<Span>& labels, const std::vector<Span>& boxes) {
    std::vector<int> heading(boxes.size(), -1);
    std::vector<int> edges;
    for (const Span& l : labels) {
        if (l.left < l.right) edges.insert(edges.end(), {l.left, l.right});
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    if (edges.size() < 2) return heading;
    // The first edge at or right of x.
    auto edge = [&edges](int x) {
        return static_cast<std::size_t>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
    };

    std::map<int, Row> rows;
    std::vector<int> byBottom;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        if (labels[i].left < labels[i].right) byBottom.push_back(i);
    }
    // Ties stay in the order of the labels, which the choice among equals relies on.
    std::sort(byBottom.begin(), byBottom.end(), [&](int a, int b) {
        return labels[a].bottom != labels[b].bottom ? labels[a].bottom < labels[b].bottom : a < b;
    });
    for (int i : byBottom) rows[labels[i].bottom].labels.push_back(i);
    for (auto& [bottom, row] : rows) {
        std::sort(row.labels.begin(), row.labels.end(), [&](int a, int b) {
            return labels[a].left != labels[b].left ? labels[a].left < labels[b].left : a < b;
        });
        for (int i : row.labels) {
            row.reach.push_back(std::max(row.reach.empty() ? INT_MIN : row.reach.back(), labels[i].right));
        }
    }

    std::vector<int> byTop(boxes.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::sort(byTop.begin(), byTop.end(), [&](int a, int b) { return boxes[a].top < boxes[b].top; });
    // Stretch s runs from edges[s] to edges[s + 1].
    LowestBottoms bottoms(edges.size() - 1);
    std::size_t placed = 0;
    for (int b : byTop) {
        const Span& box = boxes[b];
        for (; placed < byBottom.size() && labels[byBottom[placed]].bottom <= box.top; ++placed) {
            const Span& l = labels[byBottom[placed]];
            bottoms.Raise(edge(l.left), edge(l.right), l.bottom);
        }
        if (box.left >= box.right) continue;
        // The stretches that share some of the box's width: from the one that ends past its
        // left edge to the last that starts before its right edge.
        const auto pastLeft = std::upper_bound(edges.begin(), edges.end(), box.left) - edges.begin();
        const std::size_t from = pastLeft == 0 ? 0 : static_cast<std::size_t>(pastLeft - 1);
        const std::size_t to = edge(box.right);
        if (from >= to) continue;
        const int nearest = bottoms.Highest(from, to);
        if (nearest == INT_MIN) continue;
        // Of that row, the labels left of the box's right edge, back while any may reach into it.
        const Row& row = rows.at(nearest);
        int best = -1;
        int bestOverlap = 0;
        auto k = std::lower_bound(row.labels.begin(), row.labels.end(), box.right,
                                  [&](int i, int x) { return labels[i].left < x; }) - row.labels.begin();
        while (k-- > 0 && row.reach[k] > box.left) {
            const Span& l = labels[row.labels[k]];
            const int overlap = std::min(l.right, box.right) - std::max(l.left, box.left);
            if (overlap > bestOverlap || (overlap == bestOverlap && overlap > 0 && row.labels[k] < best)) {
                best = row.labels[k];
                bestOverlap = overlap;
            }
        }
        heading[b] = best;
    }
    return heading;
}

}  // namespace vcl::detail
