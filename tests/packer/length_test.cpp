// The length of a built installer: 23,520 bytes of program, then the archive,
// whatever the package holds.
#include "pack_fixture.h"

namespace packtest {
namespace {

struct LengthCase {
    const char* name;
    std::vector<size_t> sizes;  // of the eight entries' sources; npos for a directory
    std::vector<std::string> names;
};

class InstallerLength : public ScratchTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(InstallerLength, IsTheProgramThenTheBytesTheManifestRecords) {
    const LengthCase& c = GetParam();
    std::vector<std::string> entries;
    for (size_t i = 0; i < c.names.size(); ++i)
        entries.push_back(c.sizes[i] == std::string::npos
                              ? c.names[i] + "/"
                              : c.names[i] + "=" + File("source" + std::to_string(i), Pattern(c.sizes[i], uint8_t(i))));
    std::vector<uint8_t> stub = ReadBytes(MOX_STUB);
    PackRun run = Pack(BuildArgs(entries), stub);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<uint8_t> installer = ReadBytes(dir / "OUT.EXE");

    // The manifest as the packer wrote it, where the stub holds its block.
    const auto* picture = reinterpret_cast<const uint8_t*>(PackageData.ScreenImage);
    auto block = std::search(stub.begin(), stub.end(), picture, picture + sizeof PackageData.ScreenImage);
    ASSERT_NE(block, stub.end());
    size_t manifest = size_t(block - stub.begin()) + sizeof PackageData.ScreenImage + sizeof PackageData.release;
    size_t recorded = 0, stored = 0;
    for (size_t i = 0; i < 8; ++i) {
        recorded += size_t(Int32At(installer, manifest + i * 89 + 84));
        // A word-encoded entry holds two bytes for each of its source's.
        if (c.sizes[i] != std::string::npos) stored += c.names[i].back() == '_' ? 2 * c.sizes[i] : c.sizes[i];
    }
    EXPECT_EQ(recorded, stored);
    EXPECT_EQ(installer.size(), 23520u + recorded);
}

constexpr size_t Dir = std::string::npos;
const std::vector<std::string> Names = {"A.DAT", "B.DAT", "C.DAT", "DOCS", "D.DAT", "E.DAT", "F.DAT", "MOX-INFO.EXE"};

INSTANTIATE_TEST_SUITE_P(
    Packages, InstallerLength,
    testing::Values(LengthCase{"SmallFiles", {10, 20, 30, Dir, 4, 5, 0, 6}, Names},
                    LengthCase{"AllEmpty", {0, 0, 0, Dir, 0, 0, 0, 0}, Names},
                    LengthCase{"SeveralCopyBlocks", {70000, 4096, 4097, Dir, 1, 2048, 2049, 300}, Names},
                    LengthCase{"WordEncodedEntries",
                               {100, 5000, 1, Dir, 7, 0, 3, 9},
                               {"A.DA_", "B.DAT", "C.DA_", "DOCS", "D.DAT", "E.DA_", "F.DAT", "MOX-INFO.EXE"}},
                    LengthCase{"DirectoriesBetween", {Dir, 11, Dir, Dir, 12, Dir, 13, 14}, Names}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace packtest
