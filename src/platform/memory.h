#pragma once

namespace kivra {

/// Hands back to the system the memory that the allocator still keeps for pieces freed since: a chat that has closed
/// leaves its pages to the host, instead of holding them between the pieces still in use. It takes a moment, so it
/// belongs where nothing is waiting to be drawn.
void releaseFreedMemory();

}  // namespace kivra
