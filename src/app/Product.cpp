/*
 * Builds the product record afresh on each call; WASHDAY_ASSET_DIR is fixed at compile time.
 */
#include "app/Product.h"

namespace washday {

rt::Product product() {
    rt::Product p;
    p.name = "washday";
    p.assetDir = WASHDAY_ASSET_DIR;
    p.assetEnv = "WASHDAY_ASSETS";
    return p;
}

void installProduct() { rt::setProduct(product()); }

}  // namespace washday
