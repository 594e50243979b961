// The built tool and the sample release: mox-pack as release makers run it,
// the installer the build packs from sample/, and the sample's scripts.
#include <cstdio>
#include <cstdlib>

#include "e2e/sample_release.h"
#include "pack_fixture.h"
#include "support/child.h"
#include "support/print.h"
#include "packer/word_encoding.h"

namespace packtest {
namespace {

const std::string Sample = std::string(MOX_SOURCE_DIR) + "/sample";

TEST(Tool, HelpAndNoArguments) {
    ChildResult help = RunProgram({MOX_PACK, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: mox-pack build --output FILE", 0), 0u) << help.out;
    ChildResult bare = RunProgram({MOX_PACK});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_EQ(bare.err, help.out);
}

TEST(SampleInstaller, HoldsTheSampleFilesBehindTheStub) {
    std::vector<uint8_t> installer = ReadBytes(MOX_SAMPLE_INSTALLER);
    std::vector<uint8_t> stub = ReadBytes(MOX_STUB);
    ASSERT_FALSE(stub.empty());
    ASSERT_GE(installer.size(), size_t(ArchiveOffset));
    // The stub's program headers come first, unchanged.
    EXPECT_TRUE(std::equal(stub.begin(), stub.begin() + 64, installer.begin()));
    std::vector<uint8_t> archive;
    for (const SampleEntry& entry : SampleEntries) {
        if (entry.source.empty()) continue;
        std::vector<uint8_t> bytes = ReadBytes(Sample + "/" + entry.source);
        if (IsWordEncodedName(entry.name)) bytes = EncodeWords(bytes);
        archive.insert(archive.end(), bytes.begin(), bytes.end());
    }
    ASSERT_EQ(installer.size(), ArchiveOffset + archive.size());
    EXPECT_TRUE(std::equal(archive.begin(), archive.end(), installer.begin() + ArchiveOffset));
    // Several copy blocks of 4,096 bytes, so that the progress shows.
    EXPECT_GT(fs::file_size(Sample + "/ORBIT.DAT"), 4u * 4096);
}

TEST(SampleInstaller, ListShowsReleaseAndEntries) {
    ChildResult run = RunProgram({MOX_PACK, "list", MOX_SAMPLE_INSTALLER});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("release  MOX ORBIT\n"), std::string::npos) << run.out;
    int32_t start = 0;
    for (int i = 0; i < 8; ++i) {
        const SampleEntry& entry = SampleEntries[i];
        char line[160];
        int32_t size = entry.source.empty() ? 0 : int32_t(fs::file_size(Sample + "/" + entry.source));
        if (IsWordEncodedName(entry.name)) size *= 2;
        std::snprintf(
            line, sizeof line, "%3d  %-9s %10d %10d  %s%s\n", i + 1, entry.source.empty() ? "directory" : "file",
            entry.source.empty() ? 0 : int(start), int(size), entry.name.c_str(),
            IsWordEncodedName(entry.name) ? ("  (word-encoded, installed as " + DecodedName(entry.name) + ")").c_str()
                                          : "");
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
        start += size;
    }
    EXPECT_NE(run.out.find(": matches\n"), std::string::npos);
}

class ToolOutputTest : public ScratchTest {};

// The sample shows every feature: its word-encoded entry comes out decoded
// under its installed name.
TEST_F(ToolOutputTest, ExtractOfTheSampleDecodesItsWordEncodedEntry) {
    std::string out = (dir / "orbit").string();
    ChildResult run = RunProgram({MOX_PACK, "extract", MOX_SAMPLE_INSTALLER, out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("DOCS/CHANGES.DOC\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(dir / "orbit" / "DOCS" / "CHANGES.DOC"), ReadBytes(Sample + "/DOCS/CHANGES.TXT"));
    EXPECT_FALSE(fs::exists(dir / "orbit" / "DOCS" / "CHANGES.DO_"));
    for (const SampleEntry& entry : SampleEntries) {
        if (entry.source.empty() || IsWordEncodedName(entry.name)) continue;
        fs::path installed = dir / "orbit" / (entry.source.rfind("DOCS/", 0) == 0 ? "DOCS/" : "") / entry.name;
        EXPECT_EQ(ReadBytes(installed), ReadBytes(Sample + "/" + entry.source)) << entry.name;
    }
}

TEST_F(ToolOutputTest, PreviewOfTheSampleIs640By400) {
    std::string png = (dir / "sample.png").string();
    ASSERT_EQ(RunProgram({MOX_PACK, "preview", MOX_SAMPLE_INSTALLER, "--output", png}).exitCode, 0);
    EXPECT_EQ(PngSize(ReadBytes(png)), std::make_pair(640u, 400u));
}

struct NotesCase {
    std::string name, notesFile;
};
void PrintTo(const NotesCase& c, std::ostream* os) { PrintRow(os, c.name, Field("notes file", c.notesFile)); }

class InformationProgramRun : public ScratchTest, public ::testing::WithParamInterface<NotesCase> {};

TEST_P(InformationProgramRun, PrintsTheNotesBesideItAndReturns) {
    fs::create_directory(dir / "DOCS");
    fs::copy_file(Sample + "/DOCS/MOX-INFO.EXE", dir / "DOCS" / "MOX-INFO.EXE");
    fs::copy_file(Sample + "/DOCS/NOTES.TXT", dir / "DOCS" / GetParam().notesFile);
    std::vector<uint8_t> notes = ReadBytes(Sample + "/DOCS/NOTES.TXT");
    // Run from elsewhere with no terminal on standard input, as a script would.
    ChildOptions elsewhere;
    elsewhere.dir = "/";
    ChildResult run = RunProgram({(dir / "DOCS" / "MOX-INFO.EXE").string()}, elsewhere);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind(std::string(notes.begin(), notes.end()), 0), 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Sample, InformationProgramRun,
                         ::testing::Values(NotesCase{"UpperCaseNames", "NOTES.TXT"},
                                           NotesCase{"LowerCaseNames", "notes.txt"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ToolOutputTest, RunSampleStartsTheInstallerInAnEmptyScratchFolder) {
    // A stand-in installer that reports where and how it was started.
    fs::path build = dir / "build";
    fs::create_directory(build);
    WriteFile(build / "SAMPLE-INSTALL.EXE", "#!/bin/sh\npwd\nls -A\necho \"drives=${MOX_DRIVES-unset}\"\n");
    fs::permissions(build / "SAMPLE-INSTALL.EXE", fs::perms::owner_all);
    // The scratch folder lies in the temporary folder, here the test's own.
    fs::path temp = dir / "tmp";
    fs::create_directories(temp / "mox-sample-run" / "left-over");
    ChildOptions options;
    options.environment = {"PATH=" + std::string(std::getenv("PATH")), "MOX_DRIVES=C=/", "TMPDIR=" + temp.string()};
    ChildResult run = RunProgram({Sample + "/run-sample", build.string()}, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, (temp / "mox-sample-run").string() + "\ndrives=unset\n");
}

}  // namespace
}  // namespace packtest
