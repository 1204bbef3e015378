/*
 * Holds either a value or an error. The primary template keeps them in a variant, with the value
 * at index 0 and the error at index 1; the specialization for void keeps just an optional error. A
 * function returns a plain value or an `unexpected`, both of which convert to the result type, and
 * the caller tests the result before reading it. value() throws when there is no value, while *,
 * -> and error() do not check.
 */
#pragma once

// std::expected for compilers that cannot compile libstdc++'s own: clang 14, which builds the fuzz
// targets, lacks the constrained destructors it is written with. Only what the program uses is here.
// g++ never includes this file.

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace std {

template <class E>
class unexpected {
 public:
  // Without the first constraint this template could outrank the copy constructor for a non-const
  // `unexpected`.
  template <class Err = E>
    requires(!is_same_v<remove_cvref_t<Err>, unexpected> && !is_same_v<remove_cvref_t<Err>, in_place_t> &&
             is_constructible_v<E, Err>)
  constexpr explicit unexpected(Err&& error) : error_(std::forward<Err>(error)) {}

  constexpr const E& error() const& noexcept { return error_; }
  constexpr E& error() & noexcept { return error_; }
  constexpr E&& error() && noexcept { return std::move(error_); }

  template <class G>
  friend constexpr bool operator==(const unexpected& a, const unexpected<G>& b) {
    return a.error() == b.error();
  }

 private:
  E error_;
};

// Takes E by value, so an array decays: unexpected("no") holds a const char*, which can then
// become the error of an expected<int, std::string>.
template <class E>
unexpected(E) -> unexpected<E>;

struct unexpect_t {
  explicit unexpect_t() = default;
};
inline constexpr unexpect_t unexpect{};

class bad_expected_access_base : public exception {
 public:
  const char* what() const noexcept override { return "bad access to std::expected without a value"; }
};

template <class T, class E>
class expected {
 public:
  using value_type = T;
  using error_type = E;
  using unexpected_type = unexpected<E>;

  // Value-initializes T, so a default expected<int> is a success holding 0.
  constexpr expected()
    requires is_default_constructible_v<T>
      : state_(in_place_index<0>) {}

  // Implicit only where U converts to T implicitly. The exclusions leave copies and the tagged
  // forms to their own constructors.
  template <class U = T>
    requires(!is_same_v<remove_cvref_t<U>, in_place_t> && !is_same_v<remove_cvref_t<U>, expected> &&
             !is_same_v<remove_cvref_t<U>, unexpect_t> && is_constructible_v<T, U>)
  constexpr explicit(!is_convertible_v<U, T>) expected(U&& value)
      : state_(in_place_index<0>, std::forward<U>(value)) {}

  // Builds a whole State first, because the side is known only at run time while in_place_index is
  // chosen at compile time.
  template <class U, class G>
    requires(!is_same_v<expected<U, G>, expected> && is_constructible_v<T, const U&> &&
             is_constructible_v<E, const G&>)
  constexpr expected(const expected<U, G>& other)
      : state_(other ? State(in_place_index<0>, *other) : State(in_place_index<1>, other.error())) {}

  template <class U, class G>
    requires(!is_same_v<expected<U, G>, expected> && is_constructible_v<T, U> && is_constructible_v<E, G>)
  constexpr expected(expected<U, G>&& other)
      : state_(other ? State(in_place_index<0>, *std::move(other))
                     : State(in_place_index<1>, std::move(other).error())) {}

  template <class G>
  constexpr expected(const unexpected<G>& error) : state_(in_place_index<1>, error.error()) {}
  template <class G>
  constexpr expected(unexpected<G>&& error) : state_(in_place_index<1>, std::move(error).error()) {}

  template <class... Args>
  constexpr explicit expected(in_place_t, Args&&... args)
      : state_(in_place_index<0>, std::forward<Args>(args)...) {}
  template <class... Args>
  constexpr explicit expected(unexpect_t, Args&&... args)
      : state_(in_place_index<1>, std::forward<Args>(args)...) {}

  constexpr bool has_value() const noexcept { return state_.index() == 0; }
  constexpr explicit operator bool() const noexcept { return has_value(); }

  // get_if gives null for the side that is not held, and dereferencing that is undefined
  // behaviour, so the caller must test has_value() first.
  constexpr const T& operator*() const& noexcept { return *get_if<0>(&state_); }
  constexpr T& operator*() & noexcept { return *get_if<0>(&state_); }
  constexpr T&& operator*() && noexcept { return std::move(*get_if<0>(&state_)); }
  constexpr const T* operator->() const noexcept { return get_if<0>(&state_); }
  constexpr T* operator->() noexcept { return get_if<0>(&state_); }

  constexpr const T& value() const& { return checked(); }
  constexpr T& value() & { return checked(); }
  constexpr T&& value() && { return std::move(checked()); }

  constexpr const E& error() const& noexcept { return *get_if<1>(&state_); }
  constexpr E& error() & noexcept { return *get_if<1>(&state_); }
  constexpr E&& error() && noexcept { return std::move(*get_if<1>(&state_)); }

  template <class U>
  constexpr T value_or(U&& fallback) const& {
    return has_value() ? **this : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  constexpr T value_or(U&& fallback) && {
    // *this is an lvalue even in a && member, so without the move the value would be copied.
    return has_value() ? std::move(**this) : static_cast<T>(std::forward<U>(fallback));
  }

  // Destroys what is held, value or error, before building the new value, so the arguments must
  // not refer into it.
  template <class... Args>
  constexpr T& emplace(Args&&... args) {
    return state_.template emplace<0>(std::forward<Args>(args)...);
  }

  template <class U, class G>
  friend constexpr bool operator==(const expected& a, const expected<U, G>& b) {
    if (a.has_value() != b.has_value()) return false;
    return a.has_value() ? *a == *b : a.error() == b.error();
  }
  // An expected has an error_type, so this constraint keeps comparisons between two of them out of
  // this overload.
  template <class U>
    requires(!requires { typename U::error_type; })
  friend constexpr bool operator==(const expected& a, const U& value) {
    return a.has_value() && *a == value;
  }
  template <class G>
  friend constexpr bool operator==(const expected& a, const unexpected<G>& error) {
    return !a.has_value() && a.error() == error.error();
  }

 private:
  using State = variant<T, E>;

  // Serves the const and the non-const value() alike. The cast never opens a const object to
  // change, since the const overload adds const again on return.
  constexpr T& checked() const {
    if (!has_value()) throw bad_expected_access_base();
    return const_cast<T&>(**this);
  }

  // Accessed by index, never by type, so T and E may be the same type.
  State state_;
};

// Success carries no data here, so an empty error_ is what means success.
template <class E>
class expected<void, E> {
 public:
  using value_type = void;
  using error_type = E;
  using unexpected_type = unexpected<E>;

  constexpr expected() noexcept = default;
  template <class G>
  constexpr expected(const unexpected<G>& error) : error_(error.error()) {}
  template <class G>
  constexpr expected(unexpected<G>&& error) : error_(std::move(error).error()) {}
  template <class... Args>
  constexpr explicit expected(unexpect_t, Args&&... args) : error_(in_place, std::forward<Args>(args)...) {}
  constexpr explicit expected(in_place_t) noexcept {}

  constexpr bool has_value() const noexcept { return !error_; }
  constexpr explicit operator bool() const noexcept { return has_value(); }
  // Does nothing, but lets generic code apply * to either kind of expected.
  constexpr void operator*() const noexcept {}
  constexpr void value() const {
    if (error_) throw bad_expected_access_base();
  }

  constexpr const E& error() const& noexcept { return *error_; }
  constexpr E& error() & noexcept { return *error_; }
  constexpr E&& error() && noexcept { return std::move(*error_); }

  constexpr void emplace() noexcept { error_.reset(); }

  // Two successes compare equal, as two empty optionals do.
  friend constexpr bool operator==(const expected& a, const expected& b) { return a.error_ == b.error_; }
  template <class G>
  friend constexpr bool operator==(const expected& a, const unexpected<G>& error) {
    return !a.has_value() && a.error() == error.error();
  }

 private:
  optional<E> error_;
};

}  // namespace std
