#pragma once
// Applies one binary patch in the bsdiff 4.x format: the magic "BSDIFF40", three 8-byte
// integers (control length, diff length, new size) and three bzip2 blocks (control, diff,
// extra). Plain C++ over libbzip2, no Qt: the patcher's only dependency.

#include <cstdint>

// Writes `newFile` from `oldFile` and `patchFile` (8-bit paths, UTF-8 here). Gives 0 on
// success, 1 on any failure (short or foreign patch, a header value that is negative or does
// not fit 31 bits, a corrupt or truncated block, a control triple that runs past the new
// size, an unreadable old file, a new file that cannot be written). Silent: no output. A
// failed write may leave a partial new file.
int bspatch(const char *oldFile, const char *newFile, const char *patchFile);

// One integer of the format: bytes 0 to 3 as a little-endian magnitude taken as a signed
// 32-bit value, negated when bit 7 of byte 7 is set; bytes 4 to 6 and the other bits of byte
// 7 are not looked at (bspatch refuses patches where they are not zero).
int32_t readPatchInteger(const unsigned char *bytes);
