#include <cstdio>
int main() {
    std::puts("washday: the window front-end is not built yet");
    return 0;
}
