// The generator's source of randomness: splitmix64, whose output depends on
// its state alone, so every machine and compiler makes the same documents
// (the standard distributions are not specified bit for bit).
#ifndef CONFORMANCE_RANDOM_H_INCLUDED
#define CONFORMANCE_RANDOM_H_INCLUDED

#include <cstdint>

namespace conformance {

// splitmix64's output function: a bijection that scatters nearby inputs.
inline std::uint64_t mix64(std::uint64_t value) {
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
  return value ^ (value >> 31);
}

class SplitMix64 {
public:
  explicit SplitMix64(std::uint64_t state) : state_(state) {}

  std::uint64_t next() {
    state_ += 0x9E3779B97F4A7C15u;
    return mix64(state_);
  }

  // A number in [0, bound), bound > 0. The modulo's slight bias toward small
  // numbers does not matter for test documents.
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }

  // A number in [low, high].
  std::uint64_t between(std::uint64_t low, std::uint64_t high) {
    return low + below(high - low + 1);
  }

  bool oneIn(std::uint64_t n) { return below(n) == 0; }

private:
  std::uint64_t state_;
};

} // namespace conformance

#endif // CONFORMANCE_RANDOM_H_INCLUDED
