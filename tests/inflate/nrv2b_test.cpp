// The stub's decoder against libucl's own compressor and its checking
// decoder: what the library packs comes back byte for byte, and a damaged
// stream is refused, never read or written past its ends.
#include <gtest/gtest.h>
#include <ucl/ucl.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/linux/inflate/nrv2b.h"
#include "support/files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// As the build packs the stub's program: NRV2B, 8-bit bit buffer, level 10.
Bytes Compress(const Bytes& data) {
    EXPECT_EQ(ucl_init(), UCL_E_OK);
    ucl_compress_config_t config;
    std::memset(&config, 0xFF, sizeof config);
    config.bb_size = 8;
    Bytes packed(data.size() + data.size() / 8 + 256);
    ucl_uint size = ucl_uint(packed.size());
    EXPECT_EQ(ucl_nrv2b_99_compress(data.data(), ucl_uint(data.size()), packed.data(), &size, nullptr, 10, &config,
                                    nullptr),
              UCL_E_OK);
    packed.resize(size);
    return packed;
}

// The decoder's output, or nothing when it refuses; the room is guarded on
// both sides, so that a write past it shows.
std::optional<Bytes> Decode(const Bytes& packed, size_t room) {
    const uint8_t guard = 0xA5;
    Bytes out(room + 64, guard);
    long size = DecodeNrv2b(packed.data(), packed.size(), out.data() + 32, room);
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(out[i], guard) << "written before the room";
        EXPECT_EQ(out[32 + room + i], guard) << "written past the room";
    }
    if (size < 0) return std::nullopt;
    EXPECT_LE(size_t(size), room);
    return Bytes(out.begin() + 32, out.begin() + 32 + size);
}

// The library's checking decoder: the same verdict is expected of ours.
std::optional<Bytes> LibraryDecode(const Bytes& packed, size_t room) {
    Bytes out(room);
    ucl_uint size = ucl_uint(room);
    if (ucl_nrv2b_decompress_safe_8(packed.data(), ucl_uint(packed.size()), out.data(), &size, nullptr) != UCL_E_OK)
        return std::nullopt;
    out.resize(size);
    return out;
}

Bytes FromString(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Random(size_t size, unsigned seed, int values) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (uint8_t& byte : data) byte = uint8_t(random() % values);
    return data;
}

struct RoundTrip {
    const char* name;
    Bytes data;
};

std::vector<RoundTrip> RoundTrips() {
    Bytes text;
    for (int i = 0; i < 400; ++i) {
        std::string line = "line " + std::to_string(i * 7 % 13) + " of the release notes\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    // Copies from farther than 3,328 bytes back, which the format makes one byte longer.
    Bytes far = Random(5000, 3, 256);
    Bytes repeated = far;
    repeated.insert(repeated.end(), far.begin(), far.begin() + 200);
    repeated.insert(repeated.end(), far.begin() + 10, far.begin() + 13);
    return {
        {"Empty", {}},
        {"OneByte", {0x42}},
        {"TwoAlike", {7, 7}},
        {"LongRun", Bytes(70000, 0)},
        {"Text", text},
        {"Incompressible", Random(20000, 1, 256)},
        {"FewValues", Random(30000, 2, 3)},
        {"FarCopies", repeated},
        {"Program", FromString(ReadFile(MOX_BINARY_DIR "/mox-stub-unstripped"))},
        {"Stub", FromString(ReadFile(MOX_STUB))},
    };
}

class Nrv2bRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(Nrv2bRoundTrip, GivesBackWhatTheLibraryPacked) {
    const Bytes& data = GetParam().data;
    Bytes packed = Compress(data);
    EXPECT_EQ(Decode(packed, data.size()), data);
    EXPECT_EQ(Decode(packed, data.size() + 100), data) << "with room to spare";
    if (!data.empty()) EXPECT_EQ(Decode(packed, data.size() - 1), std::nullopt) << "in a byte too little room";
}

INSTANTIATE_TEST_SUITE_P(Inputs, Nrv2bRoundTrip, testing::ValuesIn(RoundTrips()),
                         [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// A stream cut anywhere, or with a byte more after its end mark, is refused.
TEST(Nrv2bDamage, CutOrLengthenedStreamsAreRefused) {
    Bytes data = Random(3000, 4, 16);
    Bytes packed = Compress(data);
    for (size_t size = 0; size < packed.size(); ++size) {
        Bytes cut(packed.begin(), packed.begin() + size);
        EXPECT_EQ(Decode(cut, data.size()), std::nullopt) << "cut to " << size << " bytes";
    }
    Bytes longer = packed;
    longer.push_back(0);
    EXPECT_EQ(Decode(longer, data.size()), std::nullopt);
}

// Hand-made streams that break the format each in one way.
struct Damaged {
    const char* name;
    Bytes packed;
    size_t room;
};

const Damaged damagedStreams[] = {
    // No literal, then a copy of two bytes from one byte back into empty output.
    {"CopyFromBeforeTheOutput", {0x28}, 16},
    // One literal (flag 1, byte 0x41), then a copy of 2 bytes from 1 back: 3 bytes into room for 2.
    {"CopyPastTheRoom", {0x94, 0x41}, 2},
    {"LiteralPastTheRoom", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 3},
};

class Nrv2bDamaged : public testing::TestWithParam<Damaged> {};

TEST_P(Nrv2bDamaged, IsRefusedAsTheLibraryRefusesIt) {
    EXPECT_EQ(Decode(GetParam().packed, GetParam().room), std::nullopt);
    EXPECT_EQ(LibraryDecode(GetParam().packed, GetParam().room), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Streams, Nrv2bDamaged, testing::ValuesIn(damagedStreams),
                         [](const testing::TestParamInfo<Damaged>& info) { return info.param.name; });

// On any bytes at all, the decoder gives what the library's checking decoder
// gives, or refuses where it refuses.
TEST(Nrv2bGarbage, AgreesWithTheLibrary) {
    for (unsigned seed = 0; seed < 2000; ++seed) {
        Bytes packed = Random(1 + seed % 40, seed, seed % 3 ? 256 : 4);
        EXPECT_EQ(Decode(packed, 256), LibraryDecode(packed, 256)) << "seed " << seed;
    }
}

}  // namespace
