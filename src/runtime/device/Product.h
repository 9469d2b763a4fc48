#pragma once
// What the app tells the runtime about itself before its first run: its name (the folder under the
// user's data home, the HTTP user agent, temporary folder names), where its assets are and the
// environment variable that may point elsewhere. The runtime has no defaults of any game.
#include <string>

namespace rt {

struct Product {
    std::string name = "app";
    std::string assetDir;  // the built-in assets folder
    std::string assetEnv;  // when set in the environment, this variable names the assets folder instead
};

void setProduct(Product p);
const Product& product();

}  // namespace rt
