/* The shared header compiles as C (its layout checks included), and its data
 * operations work from C, as a C program loading the library would use them. */
#include "toolkit/ferrovec_abi.h"

int ferrovecHeaderWorksFromC(void)
{
    SafeArray table = {1, FERROVEC_FEATURES, sizeof(PointPLT), 0, NULL, 2, 0};
    void* data = NULL;
    int ok = SafeArrayAllocData(&table) == SAFEARRAY_OK && SafeArrayAccessData(&table, &data) == SAFEARRAY_OK
        && ((PointPLT*)data)[1].X == 0.0f;
    SafeArrayUnaccessData(&table);
    return ok && SafeArrayDestroyData(&table) == SAFEARRAY_OK;
}
