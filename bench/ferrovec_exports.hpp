// The exports of the library as the benchmarks call them: the library
// itself (linked in), or the same library built with its plain path
// ordering, simplification and corridor scan (Ferrovec64Reference.so,
// loaded once), so that "...Ferrovec" and "...Reference" run side by side.
#pragma once

#include "tests/toolkit/ferrovec_library.hpp"
#include "toolkit/ferrovec_abi.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace plumex::bench {

struct FerrovecExports {
    FerrovecReadFn* lireFichier;
    FerrovecTextFn* texte;
    FerrovecCleanFn* nettoyageFichier;
    FerrovecOrganizeFn* seqOrganize;
};

inline const FerrovecExports& ferrovecExports()
{
    static const FerrovecExports exports{&LireFichier, &Texte, &NettoyageFichier, &SeqOrganize};
    return exports;
}

inline const FerrovecExports& referenceExports()
{
    static const FerrovecExports exports = [] {
        void* library = dlopen(PLUMEX_FERROVEC_REFERENCE, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            throw std::runtime_error(std::string("cannot load the reference library: ") + dlerror());
        const auto bind = [library](const char* name) {
            void* symbol = dlsym(library, name);
            if (symbol == nullptr)
                throw std::runtime_error(std::string("the reference library lacks ") + name);
            return symbol;
        };
        return FerrovecExports{reinterpret_cast<FerrovecReadFn*>(bind("LireFichier")),
                               reinterpret_cast<FerrovecTextFn*>(bind("Texte")),
                               reinterpret_cast<FerrovecCleanFn*>(bind("NettoyageFichier")),
                               reinterpret_cast<FerrovecOrganizeFn*>(bind("SeqOrganize"))};
    }();
    return exports;
}

using ferrovec::test::emptyTable;

// LireFichier on `fileName`; the record count, or an exception.
inline std::int32_t readFile(const FerrovecExports& lib, const std::string& fileName)
{
    SafeArray table = emptyTable(sizeof(PointPLT));
    SafeArray* ref = &table;
    const char* name = fileName.c_str();
    char* noComment = nullptr;
    float b[4];
    const std::int32_t count = lib.lireFichier(&ref, &name, &b[0], &b[1], &b[2], &b[3], &noComment);
    SafeArrayDestroyData(&table);
    if (count <= 0)
        throw std::runtime_error("LireFichier: " + std::to_string(count));
    return count;
}

} // namespace plumex::bench
