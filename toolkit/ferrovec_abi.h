/* Ferrovec: what the vector-file toolkit library and the programs that load
 * it share. Plain C, fixed-width types, the same in 32-bit and 64-bit
 * processes except the array descriptor, whose data pointer follows the
 * pointer width.
 *
 * Point records cross the boundary in a one-dimensional array descriptor.
 * Its data block is only ever reached through the four data operations
 * below; a block they allocate is released by SafeArrayDestroyData, in the
 * library or in the program alike (both use the process's C heap).
 *
 * Every export takes its arguments by reference and returns a 32-bit
 * signed integer: a count or 1 on success, a negative FERROVEC_E_* code on
 * failure. Exports never throw and never print. */
#ifndef FERROVEC_ABI_H
#define FERROVEC_ABI_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
#define FERROVEC_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define FERROVEC_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#if defined(__GNUC__) || defined(__clang__)
#define FERROVEC_API __attribute__((visibility("default")))
#else
#define FERROVEC_API
#endif

/* The calling convention of the exports: in a 32-bit process the called
 * function removes its arguments from the stack (standard call); a 64-bit
 * process has one convention. It is part of the function types below, so
 * the library's definitions, which follow these declarations, and every
 * pointer a loader binds through those types carry it. Version alone is a
 * plain C function. On ELF the names stay undecorated. */
#if defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
#define FERROVEC_CALL __attribute__((stdcall))
#else
#define FERROVEC_CALL
#endif

FERROVEC_STATIC_ASSERT(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the point records are little-endian");

/* 16-byte point record. Cde: "P" then "U" (pen up), "D" (pen down) or "C"
 * (kept synchronisation point); numSequence: the two-letter path label.
 * Character units carry the code in the low byte, zero in the high byte. */
typedef struct PointPLT {
    float X;
    float Y;
    char16_t Cde[2];
    char16_t numSequence[2];
} PointPLT;

/* 12-byte point record. command: 4 kept synchronisation point, 0 plain. */
typedef struct SeqPoint {
    float X;
    float Y;
    uint16_t command;
    uint16_t pathNumber;
} SeqPoint;

/* One-dimensional array descriptor, laid out as the platform safe array of
 * the process's pointer width. */
typedef struct SafeArray {
    uint16_t cDims;      /* always 1 */
    uint16_t fFeatures;  /* the caller's; FERROVEC_FEATURES for point tables */
    uint32_t cbElements; /* record size: 16 for PointPLT, 12 for SeqPoint */
    uint32_t cLocks;     /* lock count of SafeArrayAccessData */
    void* pvData;        /* data block: null or from SafeArrayAllocData */
    uint32_t cElements;  /* number of records */
    int32_t lLbound;     /* lower bound, never read */
} SafeArray;

#define FERROVEC_FEATURES 0x0012u /* static and fixed-size */

/* 16-byte element of the synchronised cleaning: one point of each of two
 * polylines with equally many points. */
typedef struct SyncPointPair {
    float X1;
    float Y1;
    float X2;
    float Y2;
} SyncPointPair;

FERROVEC_STATIC_ASSERT(sizeof(SyncPointPair) == 16, "SyncPointPair is 16 bytes");

FERROVEC_STATIC_ASSERT(sizeof(PointPLT) == 16, "PointPLT is 16 bytes");
FERROVEC_STATIC_ASSERT(offsetof(PointPLT, X) == 0, "PointPLT.X at 0");
FERROVEC_STATIC_ASSERT(offsetof(PointPLT, Y) == 4, "PointPLT.Y at 4");
FERROVEC_STATIC_ASSERT(offsetof(PointPLT, Cde) == 8, "PointPLT.Cde at 8");
FERROVEC_STATIC_ASSERT(offsetof(PointPLT, numSequence) == 12, "PointPLT.numSequence at 12");
FERROVEC_STATIC_ASSERT(sizeof(char16_t) == 2, "16-bit character units");

FERROVEC_STATIC_ASSERT(sizeof(SeqPoint) == 12, "SeqPoint is 12 bytes");
FERROVEC_STATIC_ASSERT(offsetof(SeqPoint, X) == 0, "SeqPoint.X at 0");
FERROVEC_STATIC_ASSERT(offsetof(SeqPoint, Y) == 4, "SeqPoint.Y at 4");
FERROVEC_STATIC_ASSERT(offsetof(SeqPoint, command) == 8, "SeqPoint.command at 8");
FERROVEC_STATIC_ASSERT(offsetof(SeqPoint, pathNumber) == 10, "SeqPoint.pathNumber at 10");

FERROVEC_STATIC_ASSERT(sizeof(void*) == 4 || sizeof(void*) == 8, "32-bit or 64-bit process");
FERROVEC_STATIC_ASSERT(offsetof(SafeArray, cDims) == 0, "cDims at 0");
FERROVEC_STATIC_ASSERT(offsetof(SafeArray, fFeatures) == 2, "fFeatures at 2");
FERROVEC_STATIC_ASSERT(offsetof(SafeArray, cbElements) == 4, "cbElements at 4");
FERROVEC_STATIC_ASSERT(offsetof(SafeArray, cLocks) == 8, "cLocks at 8");
FERROVEC_STATIC_ASSERT(offsetof(SafeArray, pvData) == (sizeof(void*) == 8 ? 16 : 12),
                       "pvData at 16 (64-bit) or 12 (32-bit)");
FERROVEC_STATIC_ASSERT(offsetof(SafeArray, cElements) == (sizeof(void*) == 8 ? 24 : 16),
                       "cElements at 24 (64-bit) or 16 (32-bit)");
FERROVEC_STATIC_ASSERT(offsetof(SafeArray, lLbound) == (sizeof(void*) == 8 ? 28 : 20),
                       "lLbound at 28 (64-bit) or 20 (32-bit)");
FERROVEC_STATIC_ASSERT(sizeof(SafeArray) == (sizeof(void*) == 8 ? 32 : 24),
                       "SafeArray is 32 bytes (64-bit) or 24 bytes (32-bit)");

/* Results of the data operations. */
#define SAFEARRAY_OK 0
#define SAFEARRAY_E_INVALIDARG (-1)  /* no descriptor, cDims not 1, bad block */
#define SAFEARRAY_E_OUTOFMEMORY (-2) /* size overflows, or no memory */
#define SAFEARRAY_E_LOCKED (-3)      /* the data is locked */
#define SAFEARRAY_E_UNLOCKED (-4)    /* unlock without a lock */

/* The data block's size in bytes, or 0 with *ok cleared when the product
 * does not fit the address space. */
static inline size_t SafeArrayDataSize(const SafeArray* sa, int* ok)
{
    const uint64_t bytes = (uint64_t)sa->cbElements * (uint64_t)sa->cElements;
    const uint64_t limit = (uint64_t)(PTRDIFF_MAX);
    *ok = bytes <= limit;
    return *ok ? (size_t)bytes : 0u;
}

/* Allocates a zero-filled block of cbElements x cElements bytes. The
 * descriptor must hold no block. An empty array gets no block. */
static inline int32_t SafeArrayAllocData(SafeArray* sa)
{
    int ok = 0;
    size_t bytes = 0;
    if (sa == NULL || sa->cDims != 1 || sa->cbElements == 0 || sa->pvData != NULL)
        return SAFEARRAY_E_INVALIDARG;
    bytes = SafeArrayDataSize(sa, &ok);
    if (!ok)
        return SAFEARRAY_E_OUTOFMEMORY;
    if (bytes == 0)
        return SAFEARRAY_OK;
    sa->pvData = calloc(1, bytes);
    return sa->pvData != NULL ? SAFEARRAY_OK : SAFEARRAY_E_OUTOFMEMORY;
}

/* Locks the data and gives its address (null for an empty array). */
static inline int32_t SafeArrayAccessData(SafeArray* sa, void** data)
{
    int ok = 0;
    if (sa == NULL || data == NULL || sa->cDims != 1 || sa->cLocks == UINT32_MAX)
        return SAFEARRAY_E_INVALIDARG;
    (void)SafeArrayDataSize(sa, &ok);
    if (!ok || (sa->cElements != 0 && sa->pvData == NULL))
        return SAFEARRAY_E_INVALIDARG;
    ++sa->cLocks;
    *data = sa->pvData;
    return SAFEARRAY_OK;
}

/* Releases one lock of SafeArrayAccessData. */
static inline int32_t SafeArrayUnaccessData(SafeArray* sa)
{
    if (sa == NULL)
        return SAFEARRAY_E_INVALIDARG;
    if (sa->cLocks == 0)
        return SAFEARRAY_E_UNLOCKED;
    --sa->cLocks;
    return SAFEARRAY_OK;
}

/* Releases the data block; refused while the data is locked. */
static inline int32_t SafeArrayDestroyData(SafeArray* sa)
{
    if (sa == NULL || sa->cDims != 1)
        return SAFEARRAY_E_INVALIDARG;
    if (sa->cLocks != 0)
        return SAFEARRAY_E_LOCKED;
    free(sa->pvData);
    sa->pvData = NULL;
    return SAFEARRAY_OK;
}

/* Error codes of the exports. */
#define FERROVEC_E_SVG (-1)             /* ".svg": known and not read */
#define FERROVEC_E_NOTHING (-100)       /* no point found, nothing to write */
#define FERROVEC_E_EXTENSION (-101)     /* unsupported file extension */
#define FERROVEC_E_RELEASE (-102)       /* releasing the old data block failed */
#define FERROVEC_E_ALLOCATE (-103)      /* allocating the data block failed */
#define FERROVEC_E_LOCK (-104)          /* locking the data failed, or no usable table */
#define FERROVEC_E_OPEN (-105)          /* the input file cannot be opened */
#define FERROVEC_E_FILE_SIZE (-106)     /* the input file's size cannot be read */
#define FERROVEC_E_MEMORY (-107)        /* working memory cannot be allocated */
#define FERROVEC_E_READ (-108)          /* reading the input file failed */
#define FERROVEC_E_TOO_FEW (-109)       /* fewer than 3 points */
#define FERROVEC_E_WRITE (-110)         /* the output file cannot be opened or written */
#define FERROVEC_E_LENGTHS (-111)       /* the two tables differ in length */
#define FERROVEC_E_GLYPH_SIZE (-120)    /* no font, or its outlines cannot be had */
#define FERROVEC_E_GLYPH_MEMORY (-121)  /* no memory for a character's outline */
#define FERROVEC_E_GLYPH_OUTLINE (-122) /* a character's outline cannot be read */
#define FERROVEC_E_GLYPH_RECORD (-123)  /* an outline record is not a contour */
#define FERROVEC_E_ENDLESS (-112)       /* the offsets never vanish: the pocket reached beyond the outline */

#define FERROVEC_VERSION 64

/* The exports, by function type; a loader binds them by name. A table is
 * the address of a variable holding the address of the caller's
 * descriptor; a text the address of a variable holding the address of a
 * zero-terminated 8-bit string. */
typedef int32_t FERROVEC_CALL FerrovecReadFn(SafeArray* const* table, const char* const* fileName, float* xMin,
                                             float* xMax, float* yMin, float* yMax, char* const* comment);
typedef int32_t FERROVEC_CALL FerrovecWriteFn(SafeArray* const* table, const char* const* fileName,
                                              char* const* comment);
typedef int32_t FERROVEC_CALL FerrovecWrite3DFn(SafeArray* const* first, SafeArray* const* second,
                                                const char* const* fileName, const float* zHeight);
typedef int32_t FERROVEC_CALL FerrovecOffsetFn(SafeArray* const* table, const float* tolerance, const float* distance,
                                               const uint32_t* overlap);
typedef int32_t FERROVEC_CALL FerrovecOrganizeFn(SafeArray* const* table);
typedef int32_t FerrovecVersionFn(void);
typedef int32_t FERROVEC_CALL FerrovecSoudeFn(void* first, void* second);
/* Text to outlines: text and face name in the 8-bit code page; style bit 0
 * italic, bit 1 bold. */
typedef int32_t FERROVEC_CALL FerrovecTextFn(SafeArray* const* table, const char* const* text,
                                             const char* const* faceName, const float* spacing, const int32_t* style);
typedef int32_t FERROVEC_CALL FerrovecCleanFn(SafeArray* const* table, const float* tolerance);
typedef int32_t FERROVEC_CALL FerrovecSmoothFn(SafeArray* const* table);

/* 16-byte family */
FERROVEC_API FerrovecReadFn LireFichier;
FERROVEC_API FerrovecWriteFn EcrireFichier;
FERROVEC_API FerrovecWrite3DFn EcrireFichier3D;
FERROVEC_API FerrovecTextFn Texte;
FERROVEC_API FerrovecCleanFn NettoyageFichier;
FERROVEC_API FerrovecSmoothFn LissageSequence;
/* 12-byte family */
FERROVEC_API FerrovecReadFn File2Seq;
FERROVEC_API FerrovecWriteFn Seq2File;
FERROVEC_API FerrovecWrite3DFn Pt2File3D;
FERROVEC_API FerrovecTextFn Txt2Seq;
FERROVEC_API FerrovecCleanFn PtClean;
FERROVEC_API FerrovecSmoothFn PtSmooth;
/* SyncPointPair elements, one function under two names */
FERROVEC_API FerrovecCleanFn NettoyageSynchro;
FERROVEC_API FerrovecCleanFn PtSyncClean;
/* offsets and ordering */
FERROVEC_API FerrovecOffsetFn DecalSequence;
FERROVEC_API FerrovecOffsetFn SeqOffset;
FERROVEC_API FerrovecOrganizeFn SeqOrganize;
/* the rest */
FERROVEC_API FerrovecVersionFn Version;
FERROVEC_API FerrovecSoudeFn SoudeSequences;

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* FERROVEC_ABI_H */
