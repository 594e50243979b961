// Where the package block stands in a built installer stub.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

// The offset of the package block as the build left it (PackageData's bytes),
// or nothing when the image holds it not exactly once.
std::optional<std::size_t> FindPackageBlock(const std::uint8_t* image, std::size_t size);
