#include "EditView.h"

namespace vcl::detail {

qsizetype FarEnd::At(qsizetype length) const noexcept {
    if (before_ >= 0) return before_;
    if (afterFromEnd_ >= 0) return length - afterFromEnd_;
    return -1;
}

void FarEnd::Set(qsizetype anchor, qsizetype from, qsizetype to, qsizetype length) noexcept {
    Clear();
    if (anchor < from) before_ = anchor;
    if (anchor > to) afterFromEnd_ = length - anchor;
}

void FarEnd::Follow(std::optional<qsizetype> anchor, qsizetype cursor, qsizetype window, bool extends) noexcept {
    if (!Held()) return;
    const qsizetype edge = Edge(window);
    const bool kept = anchor ? *anchor == edge : extends && cursor == edge;
    if (!kept) Clear();
}

}  // namespace vcl::detail
