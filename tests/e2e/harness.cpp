/*
 * Packs installers by running mox-pack, runs them as child processes in scratch folders, and turns
 * what they leave behind into values a test can compare. RunInstaller hands keys, drives and a
 * snapshot folder to the child through environment variables, waits for it in Spawn, then reads
 * its output and the numbered snapshots before the scratch folder is deleted. Failed setup and
 * malformed snapshots throw std::runtime_error. A child's own failure comes back as an exit code,
 * which Pack turns into an exception.
 */
#include "harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "art/reserved_cells.h"

// Columns and rows count from 1. The cells lie row after row, so a length that passes column 80
// goes on at column 1 of the next row.
std::string Snapshot::Text(int column, int row, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += char(Char(column + i, row));
    return text;
}

fs::path MakeTempDir(const std::string& tag) {
    std::string pattern = (fs::temp_directory_path() / ("mox-" + tag + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so afterwards pattern holds the name of the folder it
    // made.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return fs::path(pattern);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string here, not an exception, so a test that
    // must tell missing from empty has to check for the file itself.
    text << in.rdbuf();
    return text.str();
}

std::string PatternBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // A linear congruential generator on wrapping unsigned arithmetic: equal size and seed give
    // equal bytes, so a test can recompute what it packed. Bits 16 to 23 are taken because the low
    // bits repeat after few steps. With seed 0, x goes from 1 to 1103527590 and the first byte is
    // 0xC6.
    unsigned x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = char(x >> 16);
    }
    return bytes;
}

namespace {

// Returns the child's exit code, 128 plus the signal number if a signal ended it (137 for
// SIGKILL), or -1 if it ran out of time. Codes 120 and 121 also come from the child's own setup,
// when chdir or execve fails. argv[0] must be a path, as execve does not search PATH.
int Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& cwd,
          const fs::path& outFile, const fs::path& errFile, std::function<bool(int)> watch = {}) {
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // _exit skips the exit handlers and stdio buffers copied from the test process, which must
        // not run or be flushed twice.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(120);
        int in = open("/dev/null", O_RDONLY);
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setsid();  // no controlling terminal: the installer must not reach one
        // The arrays borrow their pointers from argv and env, and execve needs each to end with a
        // null pointer. It returns only on failure.
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(args[0], args.data(), envp.data());
        _exit(121);
    }
    // Bounded: a run that hangs is killed and fails the test.
    for (int tick = 0; tick < 60000; ++tick) {
        int status;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Once watch returns true it is dropped and not called again. A child that ends before the
        // first poll is never shown to it.
        if (watch && watch(pid)) watch = nullptr;
        usleep(1000);
    }
    kill(pid, SIGKILL);
    // Reaps the killed child, which would otherwise stay as a zombie.
    waitpid(pid, nullptr, 0);
    return -1;
}

// The child gets just these variables, those that are set, so a MOX_ setting in the tester's own
// shell cannot change a run.
std::vector<std::string> BaseEnvironment() {
    std::vector<std::string> env;
    for (const char* name : {"PATH", "HOME", "TMPDIR"})
        if (const char* value = getenv(name)) env.push_back(std::string(name) + "=" + value);
    return env;
}

// Lines may come in any order, and a missing one leaves the field's default. An unknown key
// throws, so a new kind of line must be added here too.
Snapshot ReadSnapshot(const fs::path& txt, const fs::path& bin) {
    Snapshot shot;
    std::istringstream lines(ReadFile(txt));
    std::string key;
    while (lines >> key) {
        if (key == "event") lines >> shot.event;
        else if (key == "cursor") lines >> shot.cursorColumn >> shot.cursorRow;
        else if (key == "cursor-lines") lines >> shot.cursorStart >> shot.cursorEnd;
        else if (key == "attribute") lines >> shot.attribute;
        else if (key == "retraces") lines >> shot.retraces;
        else if (key == "palette") lines >> shot.palette;
        else if (key == "exit-code") lines >> shot.exitCode;
        else throw std::runtime_error("unknown snapshot line " + key);
    }
    std::string screen = ReadFile(bin);
    // 80 columns by 25 rows, with a character and an attribute byte for each cell. The check also
    // keeps the copy within the array.
    if (screen.size() != 4000) throw std::runtime_error("snapshot screen is not 4,000 bytes");
    std::copy(screen.begin(), screen.end(), shot.screen.begin());
    return shot;
}

}  // namespace

std::vector<Snapshot> ReadSnapshots(const fs::path& folder) {
    std::vector<Snapshot> shots;
    for (int i = 1;; ++i) {
        char base[16];
        std::snprintf(base, sizeof base, "%04d", i);
        fs::path txt = folder / (std::string(base) + ".txt");
        // The first missing number ends the list, so snapshots after a gap would not be read.
        if (!fs::exists(txt)) break;
        shots.push_back(ReadSnapshot(txt, folder / (std::string(base) + ".bin")));
    }
    return shots;
}

int RunCommand(const std::vector<std::string>& argv, std::string* out, std::string* err) {
    fs::path dir = MakeTempDir("cmd");
    int code = Spawn(argv, BaseEnvironment(), {}, dir / "out", dir / "err");
    if (out) *out = ReadFile(dir / "out");
    if (err) *err = ReadFile(dir / "err");
    fs::remove_all(dir);
    return code;
}

void Pack(const fs::path& output, const std::vector<std::string>& entries, const std::string& name,
          const std::string& screen, const std::string& target) {
    std::vector<std::string> argv = {MOX_PACK, "build", "--output", output.string(), "--name", name,
                                     "--date", "22-12-26", "--time", "10:56"};
    if (!target.empty()) {
        argv.push_back("--target");
        argv.push_back(target);
    }
    if (!screen.empty()) {
        argv.push_back("--screen");
        argv.push_back(screen);
    }
    argv.insert(argv.end(), entries.begin(), entries.end());
    std::string err;
    if (RunCommand(argv, nullptr, &err) != 0) throw std::runtime_error("mox-pack build failed: " + err);
}

RunResult RunInstaller(const InstallerRun& run) {
    fs::path work = MakeTempDir("run");
    fs::path shots = work / "snapshots";
    fs::create_directory(shots);
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("MOX_CONSOLE=headless");
    env.push_back("MOX_KEYS=" + run.keys);
    env.push_back("MOX_SNAPSHOTS=" + shots.string());
    // A non-empty drives replaces the whole mapping, and root is then ignored.
    env.push_back("MOX_DRIVES=" + (run.drives.empty() ? "C=" + run.root.string() : run.drives));
    RunResult result;
    result.exitCode = Spawn({run.installer.string()}, env, run.startDir, work / "out", work / "err", run.watch);
    result.out = ReadFile(work / "out");
    result.err = ReadFile(work / "err");
    result.snapshots = ReadSnapshots(shots);
    fs::remove_all(work);
    return result;
}

std::string StandardPalette() {
    std::string hex;
    char digits[8];
    for (int i = 0; i < 256; ++i) {
        int r = 0, g = 0, b = 0;
        // Bits 0 to 2 add 42 to blue, green and red, and bits 3 to 5 add 21, up to 63 in all.
        // Entry 20 has bits 2 and 4 set, which gives 2a1500, a brown. Entries from 64 on are
        // black.
        if (i < 64) {
            r = (i >> 2 & 1) * 42 + (i >> 5 & 1) * 21;
            g = (i >> 1 & 1) * 42 + (i >> 4 & 1) * 21;
            b = (i & 1) * 42 + (i >> 3 & 1) * 21;
        }
        std::snprintf(digits, sizeof digits, "%02x%02x%02x", r, g, b);
        hex += digits;
    }
    return hex;
}

std::string TestPicture() {
    std::string picture(4000, '\0');
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            std::uint8_t character = std::uint8_t('a' + (column + row) % 26), attribute = std::uint8_t(1 + row % 7);
            // Called before the cell is stored, so that a reserved cell takes the place of the
            // pattern. Cell (1, 1) starts out as 'c' with attribute 2.
            ReservedCellAt(column, row, character, attribute);
            picture[((row - 1) * 80 + column - 1) * 2] = char(character);
            picture[((row - 1) * 80 + column - 1) * 2 + 1] = char(attribute);
        }
    return picture;
}
