#pragma once

namespace vcl::detail {

// Once the toolkit's bridge to the desktop's accessibility bus is on, puts in front of it what
// it lacks: the Selection interface of lists, the label relations of edit and list boxes, and
// extents in window coordinates that are right. Call once the toolkit has started.
void ExtendAccessibilityBridge();

}  // namespace vcl::detail
