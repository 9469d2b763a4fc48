#include "shell/main.h"

// First skeleton of the progress store; the real one arrives with the progress work.
namespace shell {

void main::loadProgress() {}
void main::incFun() {}
void main::incFun1() {}
int* main::share(int) { return nullptr; }

}  // namespace shell
