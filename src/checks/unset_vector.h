// Vectors whose new elements are left unset, so that a large array's pages
// are first written by the threads that fill it rather than set beforehand
// on one. For plain records only (trivially copied and destroyed), which
// the filling code writes whole before anything reads them.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T>
struct UnsetAllocator : std::allocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>&) {}
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    if constexpr (sizeof...(Args) > 0) ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
};

template <typename T>
using UnsetVector = std::vector<T, UnsetAllocator<T>>;
