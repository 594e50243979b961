// build --target: which stub goes in front of the package, and where the
// archive starts behind it.
#include "pack_fixture.h"

namespace packtest {
namespace {

struct TargetCase {
    const char* name;
    std::vector<std::string> option;  // the --target option, or none
    std::vector<uint8_t> stub;
    size_t blockOffset;
    size_t archiveOffset;
    const char* program;                     // the stub list names
    std::string ownTarget = "linux-x86-64";  // the machine mox-pack is built for
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class TargetTest : public ScratchTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, PutsItsStubInFrontPaddedToItsArchiveOffset) {
    const TargetCase& c = GetParam();
    std::vector<std::string> entries = ValidEntries();
    std::vector<std::string> args = BuildArgs({});
    args.insert(args.end(), c.option.begin(), c.option.end());
    args.insert(args.end(), entries.begin(), entries.end());
    PackRun run = Pack(args, SyntheticStub(), c.ownTarget);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<uint8_t> installer = ReadBytes(dir / "OUT.EXE");
    const size_t archiveSize = 10 + 20 + 30 + 4 + 5 + 0 + 6;
    ASSERT_EQ(installer.size(), c.archiveOffset + archiveSize);
    EXPECT_TRUE(std::equal(c.stub.begin(), c.stub.begin() + long(c.blockOffset), installer.begin()))
        << "the stub's bytes before its block";
    EXPECT_EQ(installer[c.blockOffset + 4000], ReleaseNameLength) << "the block filled in where the stub holds it";
    size_t stubEnd = c.stub.size();
    EXPECT_TRUE(std::equal(c.stub.begin() + long(c.blockOffset + sizeof PackageData), c.stub.end(),
                           installer.begin() + long(c.blockOffset + sizeof PackageData)))
        << "the stub's bytes after its block";
    EXPECT_TRUE(std::all_of(installer.begin() + long(stubEnd), installer.begin() + long(c.archiveOffset),
                            [](uint8_t b) { return b == 0; }))
        << "zeros up to the archive";
    std::vector<uint8_t> first = Pattern(10, 1);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), installer.begin() + long(c.archiveOffset)));

    PackRun list = Pack({"list", (dir / "OUT.EXE").string()}, SyntheticStub(), c.ownTarget);
    EXPECT_EQ(list.code, 0) << list.out << list.err;
    EXPECT_NE(list.out.find(std::string("program  ") + c.program + "\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(std::to_string(c.archiveOffset) + " + " + std::to_string(archiveSize) + " = "),
              std::string::npos)
        << list.out;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetTest,
    testing::Values(
        TargetCase{"Default", {}, SyntheticStub(), StubBlockOffset, size_t(ArchiveOffset), "linux-x86-64"},
        TargetCase{"DefaultOnArm64", {}, SyntheticArm64Stub(), Arm64StubBlockOffset, size_t(ArchiveOffset),
                   "linux-arm64", "linux-arm64"},
        TargetCase{"Linux", {"--target", "linux"}, SyntheticStub(), StubBlockOffset, size_t(ArchiveOffset),
                   "linux-x86-64"},
        TargetCase{"LinuxOnArm64", {"--target", "linux"}, SyntheticStub(), StubBlockOffset, size_t(ArchiveOffset),
                   "linux-x86-64", "linux-arm64"},
        TargetCase{"LinuxX86_64", {"--target", "linux-x86-64"}, SyntheticStub(), StubBlockOffset,
                   size_t(ArchiveOffset), "linux-x86-64"},
        TargetCase{"LinuxArm64", {"--target=linux-arm64"}, SyntheticArm64Stub(), Arm64StubBlockOffset,
                   size_t(ArchiveOffset), "linux-arm64"},
        TargetCase{"Dos", {"--target=dos"}, SyntheticDosStub(), DosStubBlockOffset, size_t(DosProgramSize), "dos"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScratchTest, AnUnknownTargetIsOneLineAndExitCode2WithNothingWritten) {
    std::vector<std::string> entries = ValidEntries();
    std::vector<std::string> args = BuildArgs({"--target", "os2"});
    args.insert(args.end(), entries.begin(), entries.end());
    PackRun run = Pack(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "mox-pack: the target \"os2\" is neither linux-x86-64, linux-arm64 nor dos\n");
    EXPECT_FALSE(fs::exists(dir / "OUT.EXE"));
}

}  // namespace
}  // namespace packtest
