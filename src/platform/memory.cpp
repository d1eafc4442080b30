#include "platform/memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kivra {

void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);  // Also gives back the whole pages of free pieces inside the heap, not only its top.
#endif
}

}  // namespace kivra
