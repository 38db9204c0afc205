// Looks up the installed library's own definition of a function that a shim
// replaces, so that the shim can hand on the calls it leaves unchanged.
#ifndef DEVIATIONS_ORIGINAL_H_INCLUDED
#define DEVIATIONS_ORIGINAL_H_INCLUDED

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// Fn is the function's type with the object as an explicit first parameter,
// which is how a non-virtual member function is called on this ABI.
template <typename Fn> Fn originalFunction(const char* mangledName) {
  void* found = dlsym(RTLD_NEXT, mangledName);
  if (found == nullptr) {
    std::fprintf(stderr, "deviation shim: %s not found\n", mangledName);
    std::abort();
  }
  return reinterpret_cast<Fn>(found);
}

#endif // DEVIATIONS_ORIGINAL_H_INCLUDED
