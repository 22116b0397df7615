#pragma once

namespace eng::detail {

// Where Sequence puts what it is given.
enum class SequencePlace : int { Append, Prepend, Join, Insert };

}  // namespace eng::detail
