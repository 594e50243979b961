// list, extract and preview of installers made to mislead: a decoy block, a
// program that is none of the carried stubs, a tree changed under extract,
// input that is no regular file, control codes in the release record, and
// installers far larger than what is read of them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "pack_fixture.h"
#include "support/child.h"

namespace packtest {
namespace {

constexpr size_t Manifest = StubBlockOffset + offsetof(PackageBlock, manifest);
constexpr size_t Record = StubBlockOffset + offsetof(PackageBlock, release);

class ReadBackTest : public ScratchTest {
protected:
    std::string Build(const std::vector<std::string>& entries, const std::string& name = "OUT.EXE") {
        std::vector<std::string> args = BuildArgs(entries);
        args[2] = (dir / name).string();
        PackRun run = Pack(args);
        EXPECT_EQ(run.code, 0) << run.err;
        return (dir / name).string();
    }
    static void PutName(std::vector<uint8_t>& bytes, size_t entryAt, const std::string& name) {
        std::fill_n(bytes.begin() + long(entryAt), sizeof(ManifestEntry::name), 0);
        bytes[entryAt] = uint8_t(name.size());
        std::copy(name.begin(), name.end(), bytes.begin() + long(entryAt + 1));
    }
};

// The installer reads its block at its fixed place whatever the block's
// alignment bytes hold; a search by shape would find the harmless copy.
TEST_F(ReadBackTest, ADecoyBlockIsNotWhatIsShownAndIsNotExtracted) {
    std::vector<uint8_t> harmless = ReadBytes(Build(ValidEntries(), "HARMLESS.EXE"));
    std::vector<uint8_t> bytes = ReadBytes(Build(ValidEntries()));
    PutName(bytes, Manifest, "..\\..\\..\\..\\PWNED.TXT");
    bytes[Record + offsetof(ReleaseInfo, dateAlign)] = 1;
    std::copy_n(harmless.begin() + long(Record), 740, bytes.begin() + long(StubBlockOffset + 4000 - 740));
    std::string installer = File("DECOY.EXE", bytes);

    PackRun list = Pack({"list", installer});
    EXPECT_NE(list.out.find("  1  file               0         10  ..\\..\\..\\..\\PWNED.TXT\n"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("program  linux-x86-64\n"), std::string::npos) << list.out;
    EXPECT_NE(list.err.find("warning: the release record is not laid out as build writes it"), std::string::npos)
        << list.err;
    EXPECT_NE(list.err.find("warning: entry 1 \"..\\..\\..\\..\\PWNED.TXT\": the name has a '..' component"),
              std::string::npos)
        << list.err;

    PackRun extract = Pack({"extract", installer, (dir / "a" / "b" / "c" / "d" / "out").string()});
    EXPECT_EQ(extract.code, 2);
    EXPECT_EQ(extract.out, "");
    EXPECT_NE(extract.err.find("nothing extracted"), std::string::npos) << extract.err;
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_FALSE(fs::exists(dir / "PWNED.TXT"));
}

// A program changed outside its block may read its block anywhere.
TEST_F(ReadBackTest, AProgramThatIsNoneOfTheStubsIsNamedAndExtractedOnlyWhenAsked) {
    std::vector<uint8_t> bytes = ReadBytes(Build(ValidEntries()));
    bytes[5] ^= 0xFF;
    std::string installer = File("OTHER.EXE", bytes);
    const std::string unknown = installer +
                                ": its program is none of the installer stubs this mox-pack carries (linux-x86-64, "
                                "linux-arm64, dos); the block shown was found by its shape, and that program may "
                                "read another";

    PackRun list = Pack({"list", installer});
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.out.find("program  unknown\n"), std::string::npos) << list.out;
    EXPECT_EQ(list.err, "mox-pack: warning: " + unknown + "\n");

    PackRun refused = Pack({"extract", installer, (dir / "out").string()});
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "mox-pack: " + unknown + "; --any-program extracts that block; nothing extracted\n");
    EXPECT_FALSE(fs::exists(dir / "out"));

    PackRun asked = Pack({"extract", "--any-program", installer, (dir / "out").string()});
    EXPECT_EQ(asked.code, 0) << asked.err;
    EXPECT_EQ(asked.err, "mox-pack: warning: " + unknown + "\n");
    EXPECT_EQ(ReadBytes(dir / "out" / "DOCS" / "MOX-INFO.EXE"), Pattern(6, 6));
}

TEST_F(ReadBackTest, ReleaseTextIsShownWithControlCodesAsEscapes) {
    std::vector<uint8_t> bytes = ReadBytes(Build(ValidEntries()));
    size_t date = Record + offsetof(ReleaseInfo, date);
    bytes[date + 1] = 0x1B, bytes[date + 2] = 'c';
    size_t time = Record + offsetof(ReleaseInfo, time);
    bytes[time + 1] = 0x07;
    std::string installer = File("ESC.EXE", bytes);
    PackRun run = Pack({"list", installer});
    EXPECT_NE(run.out.find("date     \\x1Bc-12-26\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("time     \\x070:56\n"), std::string::npos) << run.out;
    for (char c : run.out + run.err) EXPECT_FALSE(uint8_t(c) < 0x20 && c != '\n') << int(c);
}

// The installer input must be a regular file before anything waits on it.
TEST_F(ReadBackTest, AFifoIsRefusedAtOnce) {
    std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string command : {"list", "extract", "preview"}) {
        std::vector<std::string> args{command, fifo};
        if (command == "extract") args.push_back((dir / "out").string());
        if (command == "preview") args.insert(args.end(), {"--output", (dir / "x.png").string()});
        auto run = std::async(std::launch::async, [&] { return Pack(args); });
        if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets it go on
            ADD_FAILURE() << command << " waits on a FIFO";
        }
        PackRun result = run.get();
        EXPECT_EQ(result.code, 2) << command;
        EXPECT_EQ(result.err, "mox-pack: " + std::string(command == "preview" ? "input " : "installer ") + fifo +
                                  " is not a regular file\n");
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// A folder of the package swapped for a link to another place, while extract
// runs: every run, nothing arrives at that place.
TEST_F(ReadBackTest, AFolderSwappedForALinkDuringExtractLeadsNowhereOutside) {
    std::vector<std::string> entries = ValidEntries();
    entries[4] = "NOTES.TXT=" + File("big", Pattern(16 << 20, 1));  // time for the swap while it is written
    std::string installer = Build(entries);
    fs::create_directory(dir / "elsewhere");
    for (int round = 0; round < 5; ++round) {
        fs::path out = dir / ("out" + std::to_string(round));
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            struct stat status;
            while (!done) {
                if (lstat((out / "DOCS" / "NOTES.TXT").c_str(), &status) == 0) {
                    rename((out / "DOCS").c_str(), (out / "MOVED").c_str());
                    symlink((dir / "elsewhere").c_str(), (out / "DOCS").c_str());
                    return;
                }
            }
        });
        PackRun run = Pack({"extract", installer, out.string()});
        done = true;
        swapper.join();
        EXPECT_TRUE(fs::is_empty(dir / "elsewhere")) << "round " << round << ": " << run.out << run.err;
    }
}

// A file far larger than what is read of it: memory stays what the program
// part and the blocks take.
struct HugeInput {
    std::string name;
    std::string file;  // the name the big file gets
    std::vector<std::string> command;  // FILE stands for it
    int code;
    std::string err;  // a part of standard error
};
void PrintTo(const HugeInput& c, std::ostream* os) { PrintRow(os, c.name); }

class HugeInputTest : public ReadBackTest, public ::testing::WithParamInterface<HugeInput> {};

// Peak resident memory of the calling process, in KiB.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST_P(HugeInputTest, IsReadWithFlatMemory) {
    const HugeInput& c = GetParam();
    fs::path big = dir / c.file;
    if (c.file == "BIG.EXE") fs::copy_file(Build(ValidEntries()), big);
    else WriteBytes(big, {'x'});
    fs::resize_file(big, c.file == "BIG.EXE" ? 3LL << 30 : 2LL << 30);  // sparse: no disk
    std::vector<std::string> args;
    for (const std::string& arg : c.command) args.push_back(arg == "FILE" ? big.string() : arg == "PNG" ? (dir / "x.png").string() : arg);
    ChildResult child = RunInChild([&] {
        long before = PeakKiB();
        PackRun run = Pack(args);
        std::printf("%d %ld\n%s", run.code, PeakKiB() - before, run.err.c_str());
        std::fflush(stdout);
    });
    ASSERT_EQ(child.exitCode, BodyReturned) << child.err;
    std::istringstream report(child.out);
    int code;
    long grownKiB;
    report >> code >> grownKiB;
    EXPECT_EQ(code, c.code) << child.out;
    EXPECT_LT(grownKiB, 64 * 1024) << "KiB more at the peak";
    EXPECT_NE(child.out.find(c.err), std::string::npos) << child.out;
}

INSTANTIATE_TEST_SUITE_P(
    Huge, HugeInputTest,
    ::testing::Values(HugeInput{"List", "BIG.EXE", {"list", "FILE"}, 1, ""},
                      HugeInput{"Preview", "BIG.EXE", {"preview", "FILE", "--output", "PNG"}, 0, ""},
                      HugeInput{"AnsiArt", "BIG.ANS", {"preview", "FILE", "--output", "PNG"}, 2,
                                " is 2147483648 bytes; at most 16777216 are read"}),
    [](const auto& info) { return info.param.name; });

// Each command's usage, from help COMMAND or COMMAND --help, and nothing done.
TEST_F(ReadBackTest, EachCommandShowsItsOwnUsage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"build", "--help"}, {"help", "build"}, {"build", "--output", "X", "-h"}}) {
        PackRun run = Pack(args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out.rfind("usage: mox-pack build --output FILE", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("mox-pack list"), std::string::npos) << run.out;
    }
    EXPECT_EQ(Pack({"extract", "--help"}).out.rfind("usage: mox-pack extract [--any-program] FILE DIR\n", 0), 0u);
    EXPECT_EQ(Pack({"help", "unpack"}).code, 2);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ReadBackTest, PreviewWritesThePngToStandardOutputForADash) {
    PackRun run = Pack({"preview", Build(ValidEntries()), "--output", "-"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<uint8_t> png(run.out.begin(), run.out.end());
    EXPECT_EQ(PngSize(png), std::make_pair(640u, 400u));
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
}

}  // namespace
}  // namespace packtest
