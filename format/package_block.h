// The package block: the compiled-in description of a release. In the
// installer's constant data the 4,000-byte picture is followed directly by the
// release record and the manifest; the packaging tool finds the block in the
// built installer and fills it in. Numbers are little-endian, sizes and
// offsets 32-bit signed.
#pragma once
#include <stdint.h>

#include "platform/text.h"

// Size of the installer program, and so the offset of the archive's first
// byte. The program is padded to it; the build fails its size test when the
// program outgrows it. A plain number: the build reads it.
constexpr int32_t ArchiveOffset = 23520;
// The real-DOS program is as long, 45 pages of 512 bytes and 480 more, as its
// MZ header says, so that DOS loads the program and not the archive behind it.
constexpr int32_t DosProgramSize = ArchiveOffset;
// Each character of the release name is stored raised by this (mod 256).
constexpr uint8_t NameOffset = 0x4D;
// A word-encoded byte above 255 is reduced by this until it is at most 255.
constexpr uint16_t WordStep = 0x3B;
constexpr int ManifestEntries = 8;
constexpr int ReleaseNameLength = 10;

enum EntryKind : uint8_t { EntryDirectory = 0, EntryFile = 1 };

struct __attribute__((packed)) ReleaseInfo {
    ShortText<10> name;  // length 10, characters raised by NameOffset
    uint8_t nameAlign;
    ShortText<5> time;  // HH:MM
    ShortText<8> date;  // DD-MM-YY
    uint8_t dateAlign;
};

struct __attribute__((packed)) ManifestEntry {
    ShortText<79> name;  // bytes after the name are 0
    int32_t start;       // offset in the archive; 0 for a directory
    int32_t size;        // 0 for a directory
    uint8_t kind;        // EntryKind
};

struct __attribute__((packed)) PackageBlock {
    uint8_t ScreenImage[4000];
    ReleaseInfo release;
    ManifestEntry manifest[ManifestEntries];
};

static_assert(sizeof(ReleaseInfo) == 28, "release record layout");
static_assert(sizeof(ManifestEntry) == 89, "manifest entry layout");
static_assert(sizeof(PackageBlock) == 4740, "package block layout");

// As built, before packing: the default picture, an empty release name,
// time "00:00", date "00-00-00" and an empty manifest.
extern const PackageBlock PackageData;
