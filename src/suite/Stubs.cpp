#include "suite/Component.h"
namespace suite {
void registerSessionComponent() {}
void registerDataComponents() {}
}
