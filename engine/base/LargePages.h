#pragma once

namespace engine {

/// Has what this process allocates from now on given pages of 2 MB, where the kernel gives them to memory that
/// asks for them. A server's records lie scattered over hundreds of megabytes, and in pages of 4 kB nearly every
/// read of one needs the translation of its page read as well. The C library takes that request only as a program
/// starts, so the program starts again with it, once, under the same process id; a request already made or turned
/// off in the environment (`GLIBC_TUNABLES=glibc.malloc.hugetlb=0`) is kept. Call it before anything else runs.
void StartInLargePages();

/// This process, and whatever it starts, keep to pages of 4 kB, whatever they ask for.
void KeepSmallPages();

}  // namespace engine
