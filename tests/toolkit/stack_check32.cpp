#include "tests/toolkit/stack_check32.hpp"

#include <cstdint>

#if defined(__i386__)
// int32_t stackCall(void* fn, const uint32_t* args, uint32_t count, int32_t* moved)
// Pushes args[count - 1] .. args[0] on a 16-byte aligned stack, calls fn and
// stores in *moved how far the stack pointer stands from where it stood
// before the pushes (0: the callee removed its arguments; -4 count: it left
// them, as a plain C function does). Gives fn's result.
asm(R"(
    .text
    .p2align 4
    .type ferrovecStackCall, @function
ferrovecStackCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 8(%ebp), %esi
    movl 12(%ebp), %edx
    movl 16(%ebp), %ecx
    andl $-16, %esp
    leal 0(,%ecx,4), %eax
    negl %eax
    andl $15, %eax
    subl %eax, %esp
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%edx,%ecx,4)
    decl %ecx
    jmp 1b
2:  call *%esi
    movl %esp, %ecx
    subl %edi, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .size ferrovecStackCall, .-ferrovecStackCall
)");

extern "C" std::int32_t ferrovecStackCall(void* fn, const std::uint32_t* args, std::uint32_t count,
                                          std::int32_t* moved) asm("ferrovecStackCall");

namespace {

// Two functions of two arguments to show that the measurement tells the
// conventions apart.
extern "C" __attribute__((noinline)) std::int32_t plainCall(void*, void*) { return 0; }
extern "C" __attribute__((noinline, stdcall)) std::int32_t standardCall(void*, void*) { return 0; }

} // namespace
#endif

namespace ferrovec::test {

std::vector<std::string> exportsThatMoveTheStack(const FerrovecLibrary& lib)
{
    std::vector<std::string> faults;
#if defined(__i386__)
    // Every export with its number of arguments; null arguments everywhere,
    // which each export refuses with an error code of its own.
    static const struct {
        const char* name;
        std::uint32_t arguments;
    } kExports[] = {
        {"File2Seq", 7},       {"Pt2File3D", 4},       {"PtClean", 2},          {"PtSmooth", 1},
        {"PtSyncClean", 2},    {"Seq2File", 3},        {"SeqOffset", 4},        {"SeqOrganize", 1},
        {"Txt2Seq", 5},        {"DecalSequence", 4},   {"EcrireFichier3D", 4},  {"EcrireFichier", 3},
        {"LireFichier", 7},    {"LissageSequence", 1}, {"NettoyageFichier", 2}, {"NettoyageSynchro", 2},
        {"SoudeSequences", 2}, {"Texte", 5},           {"Version", 0},
    };
    const std::uint32_t none[7] = {};
    std::int32_t plainMoved = 0;
    std::int32_t standardMoved = 1;
    ferrovecStackCall(reinterpret_cast<void*>(&plainCall), none, 2, &plainMoved);
    ferrovecStackCall(reinterpret_cast<void*>(&standardCall), none, 2, &standardMoved);
    if (plainMoved != -8 || standardMoved != 0)
        faults.push_back("the measurement does not tell the conventions apart: " + std::to_string(plainMoved) + ", "
                         + std::to_string(standardMoved));
    for (const auto& e : kExports) {
        void* fn = lib.symbol(e.name);
        if (fn == nullptr) {
            faults.push_back(std::string(e.name) + ": missing");
            continue;
        }
        std::int32_t moved = 1;
        ferrovecStackCall(fn, none, e.arguments, &moved);
        if (moved != 0)
            faults.push_back(std::string(e.name) + ": the stack pointer moved by " + std::to_string(moved) + " bytes");
    }
#else
    (void)lib;
    faults.push_back("not a 32-bit process");
#endif
    return faults;
}

} // namespace ferrovec::test
