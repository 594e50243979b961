#include "packer/stub_block.h"

#include <algorithm>
#include <functional>

#include "format/package_block.h"

std::optional<std::size_t> FindPackageBlock(const std::uint8_t* image, std::size_t size) {
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(&PackageData);
    const std::boyer_moore_searcher searcher(pattern, pattern + sizeof PackageData);
    const std::uint8_t* end = image + size;
    const std::uint8_t* found = std::search(image, end, searcher);
    if (found == end) return std::nullopt;
    if (std::search(found + 1, end, searcher) != end) return std::nullopt;
    return std::size_t(found - image);
}
