#include "installed/installed_tool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/sample_release.h"

CommandRun RunIn(const fs::path& dir, const std::vector<std::string>& argv) {
    ChildOptions options;
    options.dir = dir;
    options.environment = BaseEnvironment();
    auto program = argv.begin();
    for (; program != argv.end() && program->find('=') != std::string::npos; ++program) {
        std::string name = program->substr(0, program->find('=') + 1);
        auto& environment = *options.environment;
        environment.erase(std::remove_if(environment.begin(), environment.end(),
                                         [&](const std::string& e) { return e.rfind(name, 0) == 0; }),
                          environment.end());
        environment.push_back(*program);
    }
    ChildResult child = RunProgram(std::vector<std::string>(program, argv.end()), options);
    return {child.exitCode, child.out, child.err};
}

std::vector<std::string> FilesBelow(const fs::path& root) {
    std::vector<std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

void ExpectSampleRoundWith(const fs::path& tool, const fs::path& picture) {
    const fs::path sample = fs::path(MOX_SOURCE_DIR) / "sample";
    fs::path drive = MakeTempDir("drive");
    fs::path release = drive / "RELEASE";
    fs::create_directories(release / "DOCS");
    std::vector<std::string> build = {tool.string(), "build", "--output", "INSTALL.EXE", "--name", "MOX ORBIT",
                                      "--date", "22-12-26", "--time", "10:56", "--screen", picture.string()};
    for (const SampleEntry& entry : SampleEntries) {
        if (entry.source.empty()) {
            build.push_back(entry.name + "/");
            continue;
        }
        fs::copy_file(sample / entry.source, release / entry.source);
        build.push_back(entry.name + "=" + entry.source);
    }
    fs::permissions(release / "DOCS" / "MOX-INFO.EXE", fs::perms::owner_all);

    CommandRun packed = RunIn(release, build);
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_EQ(packed.err, "");

    RunResult run = RunInstaller({release / "INSTALL.EXE", release, "C:\\DEST{Enter}{Enter}{Enter}", "", drive});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(run.snapshots.empty());
    EXPECT_EQ(run.Last().event, "exit");
    std::string current;
    for (const SampleEntry& entry : SampleEntries) {
        fs::path installed = drive / "DEST" / current / InstalledName(entry);
        if (entry.source.empty()) {
            EXPECT_TRUE(fs::is_directory(installed)) << installed;
            current = entry.name;
            continue;
        }
        EXPECT_EQ(ReadFile(installed), ReadFile(sample / entry.source)) << installed;
    }
    // The sample's information program prints the release notes beside it.
    std::string notes = ReadFile(sample / "DOCS" / "NOTES.TXT");
    EXPECT_NE(run.out.find(notes.substr(0, notes.find('\n'))), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(release / "TEMPINST.MOX"));
    fs::remove_all(drive);
}
