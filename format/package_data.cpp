#include "format/package_block.h"

// Kept in a file of its own, so that no other code sees these values at build
// time: the packaging tool replaces them in the built installer.
const PackageBlock PackageData = {
    {
#include "default_picture.inc"
    },
    {
        {10, {NameOffset, NameOffset, NameOffset, NameOffset, NameOffset, NameOffset, NameOffset, NameOffset,
              NameOffset, NameOffset}},
        0,
        {5, {'0', '0', ':', '0', '0'}},
        {8, {'0', '0', '-', '0', '0', '-', '0', '0'}},
        0,
    },
    {},
};
