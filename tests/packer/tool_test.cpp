// The built tool and the sample release: mox-pack as release makers run it,
// the installer the build packs from sample/, and the sample's scripts.
#include <sys/wait.h>

#include <cstdio>

#include "pack_fixture.h"
#include "packer/word_encoding.h"

namespace packtest {
namespace {

struct ShellRun {
    int code;
    std::string out;
};

ShellRun Shell(const std::string& command) {
    ShellRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

const std::string Sample = std::string(MOX_SOURCE_DIR) + "/sample";

TEST(Tool, HelpAndNoArguments) {
    ShellRun help = Shell(Quote(MOX_PACK) + " --help 2>/dev/null");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: mox-pack build --output FILE", 0), 0u) << help.out;
    ShellRun bare = Shell(Quote(MOX_PACK) + " 2>&1 >/dev/null");
    EXPECT_EQ(bare.code, 2);
    EXPECT_EQ(bare.out, help.out);
}

struct SampleEntry {
    std::string name, source;  // source below sample/, empty for a directory
};

const SampleEntry SampleEntries[8] = {
    {"README.TXT", "README.TXT"},        {"ORBIT.DAT", "ORBIT.DAT"},
    {"SETUP.CFG", "SETUP.CFG"},          {"DOCS", ""},
    {"NOTES.TXT", "DOCS/NOTES.TXT"},     {"LICENSE.TXT", "DOCS/LICENSE.TXT"},
    {"CHANGES.DO_", "DOCS/CHANGES.TXT"}, {"MOX-INFO.EXE", "DOCS/MOX-INFO.EXE"},
};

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
    ShellRun run = Shell(Quote(MOX_PACK) + " list " + Quote(MOX_SAMPLE_INSTALLER));
    EXPECT_EQ(run.code, 0) << run.out;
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
    ShellRun run = Shell(Quote(MOX_PACK) + " extract " + Quote(MOX_SAMPLE_INSTALLER) + " " + Quote(out));
    ASSERT_EQ(run.code, 0);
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
    ASSERT_EQ(Shell(Quote(MOX_PACK) + " preview " + Quote(MOX_SAMPLE_INSTALLER) + " --output " + Quote(png)).code, 0);
    EXPECT_EQ(PngSize(ReadBytes(png)), std::make_pair(640u, 400u));
}

struct NotesCase {
    std::string name, notesFile;
};

class InformationProgramRun : public ScratchTest, public ::testing::WithParamInterface<NotesCase> {};

TEST_P(InformationProgramRun, PrintsTheNotesBesideItAndReturns) {
    fs::create_directory(dir / "DOCS");
    fs::copy_file(Sample + "/DOCS/MOX-INFO.EXE", dir / "DOCS" / "MOX-INFO.EXE");
    fs::copy_file(Sample + "/DOCS/NOTES.TXT", dir / "DOCS" / GetParam().notesFile);
    std::vector<uint8_t> notes = ReadBytes(Sample + "/DOCS/NOTES.TXT");
    // Run from elsewhere with no terminal on standard input, as a script would.
    ShellRun run = Shell("cd / && " + Quote((dir / "DOCS" / "MOX-INFO.EXE").string()) + " </dev/null");
    EXPECT_EQ(run.code, 0);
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
    std::ofstream(build / "SAMPLE-INSTALL.EXE") << "#!/bin/sh\npwd\nls -A\necho \"drives=${MOX_DRIVES-unset}\"\n";
    fs::permissions(build / "SAMPLE-INSTALL.EXE", fs::perms::owner_all);
    fs::create_directories("/tmp/mox-sample-run/left-over");
    ShellRun run = Shell("MOX_DRIVES=C=/ " + Quote(Sample + "/run-sample") + " " + Quote(build.string()));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "/tmp/mox-sample-run\ndrives=unset\n");
}

}  // namespace
}  // namespace packtest
