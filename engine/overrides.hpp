#pragma once
// Whether an object's class overrides a virtual callback of its base, so that callers can pass
// over callbacks that would only run the base's empty body. Where the compiler offers no way to
// tell, every callback counts as overridden.

namespace engine {

// plain: an object whose class overrides nothing of Base.
template <class Base, class... Args>
bool Overrides(Base& object, Base& plain, void (Base::*callback)(Args...)) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  using Fn = void (*)(Base*, Args...);
  return (Fn)(object.*callback) != (Fn)(plain.*callback);
#pragma GCC diagnostic pop
#else
  (void)object, (void)plain, (void)callback;
  return true;
#endif
}

}  // namespace engine
