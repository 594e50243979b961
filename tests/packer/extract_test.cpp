// extract: an installer's entries unpacked into a host folder as the
// installer lays them out, and installers whose names build would refuse,
// which extract refuses and list warns of.
#include <sys/stat.h>

#include "pack_fixture.h"

namespace packtest {
namespace {

// Shared by the extract tests: it builds a valid installer in the scratch folder and can then
// change a stored name directly in the file, which gives installers that build itself would not
// make.
class UnpackTest : public ScratchTest {
protected:
    // Builds OUT.EXE from entries and returns its path.
    std::string Build(const std::vector<std::string>& entries) {
        // The check is EXPECT because an ASSERT cannot return from a function with a result; after
        // a failed build the caller still gets the path.
        PackRun run = Pack(BuildArgs(entries));
        EXPECT_EQ(run.code, 0) << run.err;
        return (dir / "OUT.EXE").string();
    }
    // Writes name (code page 437) over the name of manifest entry number.
    static void Rename(const std::string& installer, int number, const std::string& name) {
        std::vector<uint8_t> bytes = ReadBytes(installer);
        // Entries are numbered from 1. Entry 2, for example, starts one ManifestEntry past the
        // start of the manifest.
        size_t at = StubBlockOffset + offsetof(PackageBlock, manifest) + size_t(number - 1) * sizeof(ManifestEntry);
        // The whole name field is zeroed first so that a shorter name leaves no tail of the old
        // one. Start, size and kind keep their values, so the archive still matches the manifest.
        std::fill(bytes.begin() + long(at), bytes.begin() + long(at + sizeof(ManifestEntry::name)), 0);
        // The field begins with a length byte, then the characters; name may therefore have at
        // most 79 bytes.
        bytes[at] = uint8_t(name.size());
        std::copy(name.begin(), name.end(), bytes.begin() + long(at + 1));
        WriteBytes(installer, bytes);
    }
    // Gives only the permission bits, or 0 if stat fails, so a missing file fails the comparison
    // with an expected mode.
    static mode_t Mode(const fs::path& path) {
        struct stat status;
        return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
    }
};

TEST_F(UnpackTest, LaysTheEntriesOutAsTheInstallerDoes) {
    // Seven bytes, an odd count, must come back as seven from the word-encoded entry ORBIT.DA_.
    std::vector<uint8_t> odd = Pattern(7, 3);
    std::string installer =
        Build({"readme.txt=" + File("readme", Pattern(10, 1)), "ORBIT.DA_=" + File("orbit", odd),
               "\xC3\xA9t\xC3\xA9.CFG=" + File("setup", Pattern(30, 3)), "docs/", "NOTES.TXT=" + File("notes", {}),
               "TOOL.COM=" + File("tool", Pattern(5, 5)), "RUN.BAT=" + File("run", Pattern(3, 2)),
               "MOX-INFO.EXE=" + File("info", Pattern(6, 6))});
    std::vector<uint8_t> bytes = ReadBytes(installer);
    // The word-encoded entry takes two archive bytes for each source byte, so 7 becomes 14 and the
    // archive is 68 bytes long.
    ASSERT_EQ(bytes.size(), size_t(ArchiveOffset) + 10 + 14 + 30 + 0 + 5 + 3 + 6);
    // The modes checked below depend on the process's umask, so it is fixed here. It is put back
    // before the first ASSERT, which could otherwise leave the test early with the mask still
    // changed.
    mode_t old = umask(022);
    PackRun run = Pack({"extract", installer, (dir / "out").string()});
    umask(old);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Names come out in UTF-8 with a to z raised to capitals, while the accented letters stay as
    // they were. The final underscore of a word-encoded name becomes C, and files after DOCS/ go
    // into that folder.
    EXPECT_EQ(run.out,
              "README.TXT\nORBIT.DAC\n\xC3\xA9T\xC3\xA9.CFG\nDOCS/\nDOCS/NOTES.TXT\nDOCS/TOOL.COM\nDOCS/RUN.BAT\n"
              "DOCS/MOX-INFO.EXE\n");
    fs::path out = dir / "out";
    EXPECT_EQ(ReadBytes(out / "README.TXT"), Pattern(10, 1));
    EXPECT_EQ(ReadBytes(out / "ORBIT.DAC"), odd);
    EXPECT_FALSE(fs::exists(out / "ORBIT.DA_"));
    EXPECT_EQ(ReadBytes(out / "\xC3\xA9T\xC3\xA9.CFG"), Pattern(30, 3));
    EXPECT_TRUE(fs::is_directory(out / "DOCS"));
    EXPECT_EQ(ReadBytes(out / "DOCS" / "NOTES.TXT"), std::vector<uint8_t>{});
    // Under mask 022 a plain file gets 0644, while .COM, .BAT and .EXE files also get the execute
    // bits.
    EXPECT_EQ(Mode(out / "README.TXT"), 0644u);
    EXPECT_EQ(Mode(out / "DOCS" / "TOOL.COM"), 0755u);
    EXPECT_EQ(Mode(out / "DOCS" / "RUN.BAT"), 0755u);
    EXPECT_EQ(Mode(out / "DOCS" / "MOX-INFO.EXE"), 0755u);
}

TEST_F(UnpackTest, DropsTheOddByteOfAWordEncodedEntry) {
    std::string installer = Build(ValidEntries());
    // Entry 1 (10 bytes, README.TXT) renamed to a word-encoded name: its five
    // words decode to five bytes, whatever they are.
    Rename(installer, 1, "README.TX_");
    // Changing the name is enough to have the bytes decoded: the trailing underscore marks the
    // encoding, and the rest of the manifest entry is untouched.
    ASSERT_EQ(Pack({"extract", installer, (dir / "out").string()}).code, 0);
    EXPECT_EQ(fs::file_size(dir / "out" / "README.TXC"), 5u);
}

TEST_F(UnpackTest, ExtractsIntoAnEmptyFolderThatExists) {
    std::string installer = Build(ValidEntries());
    fs::create_directory(dir / "out");
    // The folder is passed with a trailing slash, which has to work like the plain path.
    PackRun run = Pack({"extract", installer, (dir / "out").string() + "/"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir / "out" / "DOCS" / "LICENSE.TXT"), Pattern(5, 5));
}

// spoil runs on an installer that was built from valid entries, and changes the file in place.
struct RefusedInstaller {
    std::string name;
    std::function<void(UnpackTest&, const std::string& installer)> spoil;
    std::string message;  // in extract's one line, and in list's warning
};
void PrintTo(const RefusedInstaller& c, std::ostream* os) { PrintRow(os, c.name, Field("message", c.message)); }

// Rename is protected in UnpackTest; the using declaration makes it public so that the free
// function Renamed can call it.
class RefusedInstallerTest : public UnpackTest, public ::testing::WithParamInterface<RefusedInstaller> {
public:
    using UnpackTest::Rename;
};

TEST_P(RefusedInstallerTest, ExtractRefusesAndListWarns) {
    std::string installer = Build(ValidEntries());
    GetParam().spoil(*this, installer);
    // Taken after the spoiling, so it is the state that extract has to leave. The folder out is
    // not in it and must not be created by a refused extract.
    std::vector<std::string> before = FolderContents();

    PackRun extract = Pack({"extract", installer, (dir / "out").string()});
    EXPECT_EQ(extract.code, 2);
    // Extract prints names as it unpacks, so empty output means the refusal came before the first
    // entry.
    EXPECT_EQ(extract.out, "");
    EXPECT_EQ(std::count(extract.err.begin(), extract.err.end(), '\n'), 1) << extract.err;
    EXPECT_NE(extract.err.find(GetParam().message), std::string::npos) << extract.err;
    EXPECT_NE(extract.err.find("nothing extracted"), std::string::npos) << extract.err;
    EXPECT_EQ(FolderContents(), before);

    PackRun list = Pack({"list", installer});
    // A bad name does not make list fail: the file's length still matches the manifest, so it
    // exits 0 and only warns.
    EXPECT_EQ(list.code, 0) << list.err;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(list.err.rfind("mox-pack: warning: ", 0), 0u) << list.err;
    EXPECT_NE(list.err.find(GetParam().message), std::string::npos) << list.err;
    EXPECT_NE(list.err.find("build would refuse it\n"), std::string::npos) << list.err;
}

// number and name are captured by value because the returned function is kept in the test
// parameters and runs long after this call has ended.
auto Renamed(int number, std::string name) {
    return [=](UnpackTest&, const std::string& installer) { RefusedInstallerTest::Rename(installer, number, name); };
}

// In the Path case entry 5 follows DOCS, so its SUB is looked for inside DOCS, where no entry has
// made it. The Duplicate case has entries 1 and 2 both ahead of DOCS, thus in one folder, and
// their names differ only in letter case.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedInstallerTest,
    ::testing::Values(
        RefusedInstaller{"UpAndOut", Renamed(1, "..\\..\\EVIL.BAT"),
                         "entry 1 \"..\\..\\EVIL.BAT\": the name has a '..' component"},
        RefusedInstaller{"Drive", Renamed(2, "C:\\AUTOEXEC.BAT"),
                         "entry 2 \"C:\\AUTOEXEC.BAT\": the name holds a drive"},
        RefusedInstaller{"Rooted", Renamed(3, "\\CONFIG.SYS"),
                         "entry 3 \"\\CONFIG.SYS\": the name starts with a backslash"},
        RefusedInstaller{"Path", Renamed(5, "SUB\\NOTES.TXT"), "a file in DOCS\\SUB, which no earlier entry makes"},
        RefusedInstaller{
            "Duplicate", Renamed(2, "readme.txt"),
            "entry 2 \"readme.txt\" and entry 1 \"README.TXT\" are the same name readme.txt in one folder"},
        RefusedInstaller{"TempArchive", Renamed(3, "TEMPINST.MOX"), "the installer's temporary archive TEMPINST.MOX"}),
    [](const auto& info) { return info.param.name; });

TEST_F(UnpackTest, ListWarnsOfNothingInAnInstallerItMade) {
    PackRun run = Pack({"list", Build(ValidEntries())});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
}

// arrange gets the installer's path by reference and may point it at another file; what it returns
// is passed to extract as the target folder.
struct BadExtract {
    std::string name;
    std::function<std::string(UnpackTest&, std::string& installer)> arrange;  // returns the folder
    std::string message;
};
void PrintTo(const BadExtract& c, std::ostream* os) { PrintRow(os, c.name, Field("message", c.message)); }

class BadExtractTest : public UnpackTest, public ::testing::WithParamInterface<BadExtract> {};

TEST_P(BadExtractTest, OneLineExitTwoNothingChanged) {
    std::string installer = Build(ValidEntries());
    std::string folder = GetParam().arrange(*this, installer);
    std::vector<std::string> before = FolderContents();
    // FolderContents names only what lies directly in the scratch folder, so the target's own
    // contents are recorded separately.
    std::vector<std::string> inside;
    // The target may be missing or be a plain file, and a directory_iterator on either would
    // throw.
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder)) inside.push_back(entry.path().string());
    PackRun run = Pack({"extract", installer, folder});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err.rfind("mox-pack: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(FolderContents(), before);
    std::vector<std::string> after;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder)) after.push_back(entry.path().string());
    EXPECT_EQ(after, inside);
}

INSTANTIATE_TEST_SUITE_P(
    Extract, BadExtractTest,
    ::testing::Values(
        BadExtract{"FolderNotEmpty",
                   [](UnpackTest& t, std::string&) {
                       fs::create_directory(t.dir / "out");
                       WriteBytes(t.dir / "out" / "README.TXT", Pattern(3, 1));
                       return (t.dir / "out").string();
                   },
                   "is not empty; extract into a new or empty folder"},
        BadExtract{"FolderIsAFile", [](UnpackTest& t, std::string&) { return t.File("out", Pattern(3, 1)); },
                   "is not a folder"},
        BadExtract{"ArchiveShort",
                   [](UnpackTest& t, std::string& installer) {
                       // The valid entries hold 10+20+30+4+5+0+6 = 75 bytes, so cutting one off
                       // the end leaves the 74 of the message.
                       fs::resize_file(installer, fs::file_size(installer) - 1);
                       return (t.dir / "out").string();
                   },
                   "the archive holds 74 bytes, the entries 75; the installer would end part way; nothing extracted"},
        BadExtract{"NotAnInstaller",
                   [](UnpackTest& t, std::string& installer) {
                       installer = t.File("noise", Pattern(30000, 1));
                       return (t.dir / "out").string();
                   },
                   "is not a packed installer"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace packtest
