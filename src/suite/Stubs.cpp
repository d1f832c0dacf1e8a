#include "suite/Component.h"
namespace suite {
void registerDataComponents() {}
} // namespace suite
