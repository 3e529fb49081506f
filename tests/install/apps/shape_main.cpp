// Calls the shared library that holds the toolkit.
#include <cstdio>
#include <string>

std::string drawShape();

int main() {
    std::printf("[%s]\n", drawShape().c_str());
    return 0;
}
