#include "lib/ForkGuard.h"

namespace library {

// Windows starts every process anew: nothing is copied while a call is in it.
ForkGuard::ForkGuard() {}

ForkGuard::~ForkGuard() {}

}  // namespace library
