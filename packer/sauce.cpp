#include "packer/sauce.h"

#include <cstring>

namespace {

constexpr size_t DataTypeAt = 94, FileTypeAt = 95, WidthAt = 96, CommentsAt = 104, FlagsAt = 105;

}  // namespace

std::optional<SauceRecord> ReadSauce(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < SauceSize) return std::nullopt;
    const uint8_t* record = bytes.data() + bytes.size() - SauceSize;
    if (std::memcmp(record, "SAUCE00", 7) != 0) return std::nullopt;
    return SauceRecord{record[DataTypeAt], record[FileTypeAt], record[FlagsAt], record[CommentsAt],
                       uint16_t(record[WidthAt] | record[WidthAt + 1] << 8)};
}
