// The installer file as build lays it out: the block inside the stub, the
// padding to the archive's offset, and the archive.
#include <sys/stat.h>

#include "pack_fixture.h"

namespace packtest {
namespace {

// One manifest entry as expected: start counts from the beginning of the archive, and kind is 1
// for a file and 0 for a directory.
struct ExpectedEntry {
    std::string name;
    int32_t start, size;
    uint8_t kind;
};

// Builds one installer before each test and keeps its bytes in installer; the accessors point into
// that vector, so pointers taken from them are invalid once it is assigned anew.
class LayoutTest : public ScratchTest {
protected:
    // A file of 10 bytes, a directory, files of 20 and 30 bytes, a second
    // directory, an empty file, a 79-character name, the information program.
    void SetUp() override {
        ScratchTest::SetUp();
        // Only files have contents, so the indexes differ from those of entries: entry 3,
        // SECOND.DAT, uses contents[1].
        contents = {Pattern(10, 1), Pattern(20, 2), Pattern(30, 3), {}, Pattern(5, 5), Pattern(7, 7)};
        entries = {"FIRST.TXT=" + File("a", contents[0]),
                   "DATA/",
                   "SECOND.DAT=" + File("b", contents[1]),
                   "THIRD.DAT=" + File("c", contents[2]),
                   "DOCS/",
                   "EMPTY.TXT=" + File("d", contents[3]),
                   LongName + "=" + File("e", contents[4]),
                   "MOX-INFO.EXE=" + File("f", contents[5])};
        PackRun run = Pack(BuildArgs(entries));
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(run.err, "");
        installer = ReadBytes(dir / "OUT.EXE");
        // A fatal failure in SetUp skips the test body, so the accessors are not used on a file
        // that is too short.
        ASSERT_GE(installer.size(), size_t(ArchiveOffset));
    }
    const uint8_t* Block() const { return installer.data() + StubBlockOffset; }
    const uint8_t* Record() const { return Block() + 4000; }
    // The block is a 4000-byte picture, a 28-byte release record and entries of 89 bytes, with i
    // counted from 0. The numbers are written out, so a change in the struct's layout makes these
    // tests fail.
    const uint8_t* Entry(int i) const { return Block() + 4000 + 28 + size_t(i) * 89; }

    // 75 letters and the extension make 79 characters, the most a name field can hold.
    const std::string LongName = std::string(75, 'L') + ".BIN";
    std::vector<std::vector<uint8_t>> contents;
    std::vector<std::string> entries;
    std::vector<uint8_t> installer;
};

TEST_F(LayoutTest, ManifestRecordsNameStartSizeAndKind) {
    // A file starts where the file before it ends: 0, 10, 30, 60, 60, 65. The empty file takes no
    // room, so the next also starts at 60. Directories record start 0, not the running position.
    const ExpectedEntry expected[8] = {
        {"FIRST.TXT", 0, 10, 1}, {"DATA", 0, 0, 0},       {"SECOND.DAT", 10, 20, 1}, {"THIRD.DAT", 30, 30, 1},
        {"DOCS", 0, 0, 0},       {"EMPTY.TXT", 60, 0, 1}, {LongName, 60, 5, 1},      {"MOX-INFO.EXE", 65, 7, 1},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const uint8_t* entry = Entry(i);
        const ExpectedEntry& want = expected[i];
        ASSERT_EQ(entry[0], want.name.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry + 1), entry[0]), want.name);
        // The unused rest of the 80-byte name field has to be zero.
        for (size_t at = 1 + want.name.size(); at < 80; ++at) EXPECT_EQ(entry[at], 0) << "name byte " << at;
        std::vector<uint8_t> numbers(entry + 80, entry + 88);
        EXPECT_EQ(Int32At(numbers, 0), want.start);
        EXPECT_EQ(Int32At(numbers, 4), want.size);
        EXPECT_EQ(entry[88], want.kind);
    }
}

TEST_F(LayoutTest, ReleaseRecordPadsAndRaisesTheName) {
    const uint8_t* record = Record();
    // The length byte is 10 even for the five letters of ORBIT, because the padding counts as part
    // of the name.
    EXPECT_EQ(record[0], 10);
    const std::string name = "ORBIT";
    for (int i = 0; i < 10; ++i) {
        uint8_t plain = i < int(name.size()) ? uint8_t(name[i]) : 0;
        // The offset is added to the padding too, modulo 256, so a padding byte is stored as
        // NameOffset itself and not as 0.
        EXPECT_EQ(record[1 + i], uint8_t(plain + NameOffset)) << "name character " << i;
    }
    EXPECT_EQ(record[11], 0);
    // The length byte is a separate literal because a hex escape takes in all hex digits that
    // follow, and would swallow the 10 of the time.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 12), 6),
              "\x05"
              "10:56");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 18), 9),
              "\x08"
              "22-12-26");
    EXPECT_EQ(record[27], 0);
}

TEST_F(LayoutTest, StubPaddingAndArchiveFillTheFile) {
    std::vector<uint8_t> archive;
    for (const auto& content : contents) archive.insert(archive.end(), content.begin(), content.end());
    ASSERT_EQ(installer.size(), ArchiveOffset + archive.size());
    EXPECT_TRUE(std::equal(archive.begin(), archive.end(), installer.begin() + ArchiveOffset));

    std::vector<uint8_t> stub = SyntheticStub();
    // Outside the package block the stub has to be copied unchanged, so the parts before and after
    // it are compared separately.
    EXPECT_TRUE(std::equal(stub.begin(), stub.begin() + StubBlockOffset, installer.begin()));
    size_t after = StubBlockOffset + sizeof(PackageBlock);
    EXPECT_TRUE(std::equal(stub.begin() + after, stub.end(), installer.begin() + after));
    EXPECT_TRUE(std::all_of(installer.begin() + stub.size(), installer.begin() + ArchiveOffset,
                            [](uint8_t b) { return b == 0; }));
    // Without --screen the stub's own picture stays.
    EXPECT_EQ(std::memcmp(Block(), PackageData.ScreenImage, 4000), 0);
}

TEST_F(LayoutTest, OutputIsExecutableAndLeavesNoTemporaryFile) {
    struct stat status;
    ASSERT_EQ(stat((dir / "OUT.EXE").c_str(), &status), 0);
    // The mask 07777 takes in the set-user-ID, set-group-ID and sticky bits, which must be clear.
    EXPECT_EQ(status.st_mode & 07777, 0755u);
    auto names = FolderContents();
    // The build's temporary name also contains OUT.EXE, so a leftover would raise the count to 2.
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.find("OUT.EXE") != n.npos; }), 1);
}

TEST_F(LayoutTest, SameInputGivesSameBytes) {
    std::vector<std::string> encoded = entries;
    encoded[2] = "SECOND.DA_=" + File("b", Pattern(3000, 9));
    ASSERT_EQ(Pack(BuildArgs(encoded)).code, 0);
    std::vector<uint8_t> first = ReadBytes(dir / "OUT.EXE");
    // Moves the first result away, so the second build runs the same command with no output file
    // in place.
    fs::rename(dir / "OUT.EXE", dir / "FIRST.EXE");
    ASSERT_EQ(Pack(BuildArgs(encoded)).code, 0);
    EXPECT_EQ(ReadBytes(dir / "OUT.EXE"), first);
    // Shows that the encoded entry did change the file, so the comparison above was not with the
    // installer from SetUp.
    EXPECT_NE(first, installer);
}

TEST_F(LayoutTest, ReplacesAnExistingOutput) {
    WriteBytes(dir / "OUT.EXE", Pattern(50000, 1));
    ASSERT_EQ(Pack(BuildArgs(entries)).code, 0);
    // Comparing the whole file also catches old bytes left behind past the new end.
    EXPECT_EQ(ReadBytes(dir / "OUT.EXE"), installer);
}

TEST_F(LayoutTest, PathsAreStoredWithBackslashes) {
    std::vector<std::string> nested = entries;
    nested[4] = "DATA/SUB/";
    nested[5] = "Ünïcode.TXT=" + File("d", {});
    ASSERT_EQ(Pack(BuildArgs(nested)).code, 0);
    // Entry reads from installer, so the new file must be loaded before the checks below.
    installer = ReadBytes(dir / "OUT.EXE");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Entry(4)), 9),
              "\x08"
              "DATA\\SUB");
    // The name is 11 bytes in code page 437, hence the 0x0B, though its two accented letters make
    // it 13 in UTF-8. The literal is split after 0x8B because the c that follows is a hex digit.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Entry(5)), 12),
              "\x0B"
              "\x9A"
              "n\x8B"
              "code.TXT");
}

}  // namespace
}  // namespace packtest
