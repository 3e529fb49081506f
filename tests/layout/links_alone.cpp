// Linked with every object file of one of the designer's libraries and what it builds on only:
// the program links when that library calls nothing of the libraries above it.
int main() {
    return 0;
}
