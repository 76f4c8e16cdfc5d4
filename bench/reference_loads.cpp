// Loads the library built with its plain passes as the benchmarks load it,
// every symbol resolved at once: a pass the faster library gained but the
// plain build lacks fails here, not in the middle of a benchmark run.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <library>\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    dlclose(library);
    return 0;
}
