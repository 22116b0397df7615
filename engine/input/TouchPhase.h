#pragma once

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended };

}  // namespace eng
