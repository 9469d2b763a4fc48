#pragma once
// Washday as the runtime knows it: its name and its assets folder. Every entry point (the window,
// the tools, the test and benchmark programs) installs it before the first run.
#include "runtime/device/Product.h"

namespace washday {

rt::Product product();
// rt::setProduct(product()).
void installProduct();

}  // namespace washday
