#include "Headings.h"

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <utility>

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

// The labels of one bottom edge, by left edge, and the boxes whose heading is among them.
struct Row {
    std::vector<int> labels;
    std::vector<int> boxes;
};

// The highest pair over a range of places, each raised in logarithmic time.
class HighestPairs {
public:
    using Pair = std::pair<int, int>;
    static constexpr Pair kNone{INT_MIN, INT_MIN};

    explicit HighestPairs(std::size_t size) : size_(size), tree_(2 * size, kNone) {}
    void Raise(std::size_t at, Pair value) {
        at += size_;
        tree_[at] = std::max(tree_[at], value);
        for (; at > 1; at /= 2) tree_[at / 2] = std::max(tree_[at], tree_[at ^ 1]);
    }
    Pair Highest(std::size_t from, std::size_t to) const {
        Pair highest = kNone;
        for (from += size_, to += size_; from < to; from /= 2, to /= 2) {
            if (from & 1) highest = std::max(highest, tree_[from++]);
            if (to & 1) highest = std::max(highest, tree_[--to]);
        }
        return highest;
    }

private:
    std::size_t size_;
    std::vector<Pair> tree_;
};

// The widest overlap so far, the first label among equals.
struct Choice {
    int overlap = 0;
    int label = -1;
    void Offer(int o, int l) {
        if (o > overlap || (o == overlap && o > 0 && l < label)) overlap = o, label = l;
    }
};

// For each box of the row, the label of the row that overlaps it most, the first among equals.
// A label that starts at or left of the box overlaps it from the box's left edge to the nearer
// of the two right edges; one that starts inside it, from its own left edge. Taking the boxes
// by their right edge, once from the right and once from the left, and the labels whose right
// edge is past it, or short of it, as they come, each of the four cases is one question over a
// range of the row: labels times the logarithm, not labels times boxes.
void ChooseInRow(const std::vector<Span>& labels, const Row& row, const std::vector<Span>& boxes,
                 std::vector<int>& heading) {
    const std::size_t n = row.labels.size();
    const auto left = [&](std::size_t k) { return labels[row.labels[k]].left; };
    const auto right = [&](std::size_t k) { return labels[row.labels[k]].right; };
    std::vector<std::size_t> byRight(n);
    std::iota(byRight.begin(), byRight.end(), 0);
    std::sort(byRight.begin(), byRight.end(), [&](std::size_t a, std::size_t b) { return right(a) < right(b); });
    std::vector<int> queries = row.boxes;
    std::sort(queries.begin(), queries.end(), [&](int a, int b) { return boxes[a].right < boxes[b].right; });
    // Where the labels that start at or left of the box end, and those that start inside it.
    std::vector<int> lefts(n);
    for (std::size_t k = 0; k < n; ++k) lefts[k] = left(k);
    auto starts = [&](const Span& box) {
        const auto inside = std::upper_bound(lefts.begin(), lefts.end(), box.left);
        const auto past = std::lower_bound(inside, lefts.end(), box.right);
        return std::pair{static_cast<std::size_t>(inside - lefts.begin()), static_cast<std::size_t>(past - lefts.begin())};
    };
    std::vector<Choice> choice(queries.size());  // by place in queries

    // Labels that reach the box's right edge: over it all, the first label; else from the
    // leftmost start inside it.
    HighestPairs first(n), leftmost(n);
    std::size_t added = n;
    for (std::size_t q = queries.size(); q-- > 0;) {
        const Span& box = boxes[queries[q]];
        for (; added > 0 && right(byRight[added - 1]) >= box.right; --added) {
            const std::size_t k = byRight[added - 1];
            first.Raise(k, {-row.labels[k], 0});
            leftmost.Raise(k, {-static_cast<int>(k), 0});
        }
        const auto [inside, past] = starts(box);
        if (const auto h = first.Highest(0, inside); h != HighestPairs::kNone) {
            choice[q].Offer(box.right - box.left, -h.first);
        }
        if (const auto h = leftmost.Highest(inside, past); h != HighestPairs::kNone) {
            const int label = row.labels[static_cast<std::size_t>(-h.first)];
            choice[q].Offer(box.right - labels[label].left, label);
        }
    }
    // Labels that end short of it: the furthest right edge of those that start left of it, the
    // widest of those inside it.
    HighestPairs furthest(n), widest(n);
    added = 0;
    for (std::size_t q = 0; q < queries.size(); ++q) {
        const Span& box = boxes[queries[q]];
        for (; added < n && right(byRight[added]) < box.right; ++added) {
            const std::size_t k = byRight[added];
            furthest.Raise(k, {right(k), -row.labels[k]});
            widest.Raise(k, {right(k) - left(k), -row.labels[k]});
        }
        const auto [inside, past] = starts(box);
        if (const auto h = furthest.Highest(0, inside); h != HighestPairs::kNone) {
            choice[q].Offer(h.first - box.left, -h.second);
        }
        if (const auto h = widest.Highest(inside, past); h != HighestPairs::kNone) choice[q].Offer(h.first, -h.second);
    }
    for (std::size_t q = 0; q < queries.size(); ++q) heading[queries[q]] = choice[q].label;
}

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
        if (nearest != INT_MIN) rows.at(nearest).boxes.push_back(b);
    }
    // Of that row, the label that overlaps the box most.
    for (const auto& [bottom, row] : rows) {
        if (!row.boxes.empty()) ChooseInRow(labels, row, boxes, heading);
    }
    return heading;
}

}  // namespace vcl::detail
