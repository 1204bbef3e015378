#pragma once

namespace base {

/// A visitor for std::visit, made of one closure per alternative.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};

}  // namespace base
