#pragma once

namespace eng {

// Registers the interface components and the RectTransform transform kind for content.
// Safe to call more than once.
void RegisterUiTypes();

}  // namespace eng
