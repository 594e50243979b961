// Makes the self-inflating installer stub from the linked program, in two
// steps of the build:
//   pack-stub compress PROGRAM PACKED_INC
//     compresses the program's code and constants, everything it loads but
//     the package block, into an include for the inflating start;
//   pack-stub join PROGRAM INFLATER STUB
//     writes the stub: its headers, the package block where the program
//     reads it, and the inflating start with the compressed program.
// The program lays the block right after the stub's headers and its code at
// the archive offset, above the room that the inflater fills in the file;
// the stub maps it all as one segment, whose memory beyond the file is
// zeroed, and the inflater decodes the program there, to its link address.
#include <elf.h>
#include <sys/stat.h>
#include <ucl/ucl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/package_block.h"
#include "platform/linux/inflate/calls.h"

namespace {

// The stub's ELF header and its two program headers: the one segment, and
// the stack's, which keeps the stack from being executable.
constexpr uint64_t HeaderBytes = sizeof(Elf64_Ehdr) + 2 * sizeof(Elf64_Phdr);
constexpr uint64_t PageBytes = 4096;

struct Image {
    uint16_t machine;
    uint64_t entry;
    uint64_t first;               // the first loaded address
    uint64_t base;                // its page
    std::vector<uint8_t> bytes;   // from base, as the file gives them
    uint64_t end;                 // of memory, zeroed data included
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path + ": cannot be read");
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The loaded bytes of an executable, laid out from its first page as its
// program headers place them.
Image Load(const std::string& path) {
    std::vector<uint8_t> file = ReadAll(path);
    Elf64_Ehdr header;
    if (file.size() < sizeof header) Fail(path + ": not an ELF file");
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_type != ET_EXEC)
        Fail(path + ": not a 64-bit ELF executable");
    std::vector<Elf64_Phdr> loads;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr program;
        uint64_t at = header.e_phoff + uint64_t(i) * header.e_phentsize;
        if (at + sizeof program > file.size()) Fail(path + ": program headers cut short");
        std::memcpy(&program, file.data() + at, sizeof program);
        if (program.p_type != PT_LOAD || program.p_memsz == 0) continue;
        if (program.p_offset + program.p_filesz > file.size()) Fail(path + ": a segment lies past the file's end");
        loads.push_back(program);
    }
    if (loads.empty()) Fail(path + ": loads nothing");
    Image image{header.e_machine, header.e_entry, loads[0].p_vaddr, loads[0].p_vaddr & ~(PageBytes - 1), {}, 0};
    for (const Elf64_Phdr& program : loads) {
        if (program.p_vaddr < image.base) Fail(path + ": segments out of order");
        uint64_t from = program.p_vaddr - image.base;
        if (image.bytes.size() < from + program.p_filesz) image.bytes.resize(from + program.p_filesz);
        std::memcpy(image.bytes.data() + from, file.data() + program.p_offset, program.p_filesz);
        image.end = std::max(image.end, program.p_vaddr + program.p_memsz);
    }
    return image;
}

// The program as the stub carries it: the package block after the headers,
// nothing up to the archive offset, and the code and constants from there.
void CheckProgram(const Image& program, const std::string& path) {
    const auto* block = reinterpret_cast<const uint8_t*>(&PackageData);
    if (program.bytes.size() <= uint64_t(ArchiveOffset) ||
        std::memcmp(program.bytes.data() + HeaderBytes, block, sizeof PackageData) != 0)
        Fail(path + ": the package block must lie right after the stub's headers, and code from the archive offset");
    for (uint64_t at = HeaderBytes + sizeof PackageData; at < uint64_t(ArchiveOffset); ++at)
        if (program.bytes[at]) Fail(path + ": something is linked between the package block and the archive offset");
}

std::vector<uint8_t> Compress(const uint8_t* bytes, size_t size) {
    if (ucl_init() != UCL_E_OK) Fail("libucl does not start");
    ucl_compress_config_t config;
    std::memset(&config, 0xFF, sizeof config);  // every setting its default but the one below
    config.bb_size = 8;
    std::vector<uint8_t> packed(size + size / 8 + 256);
    ucl_uint packedSize = ucl_uint(packed.size());
    if (ucl_nrv2b_99_compress(bytes, ucl_uint(size), packed.data(), &packedSize, nullptr, 10, &config, nullptr) !=
        UCL_E_OK)
        Fail("libucl cannot compress the program");
    packed.resize(packedSize);
    return packed;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path + ".tmp", std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out || std::rename((path + ".tmp").c_str(), path.c_str()) != 0) Fail(path + ": cannot be written");
}

std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

void CompressProgram(const std::string& programPath, const std::string& includePath) {
    Image program = Load(programPath);
    CheckProgram(program, programPath);
    std::vector<uint8_t> code(program.bytes.begin() + ArchiveOffset, program.bytes.end());
    size_t codeSize = code.size();
    if (program.machine == EM_X86_64)
        ConvertCallsX86_64(code.data(), codeSize, true);
    else if (program.machine == EM_AARCH64)
        ConvertCallsAarch64(code.data(), codeSize, true);
    else
        Fail(programPath + ": a program for a processor the inflater does not know");
    std::vector<uint8_t> packed = Compress(code.data(), codeSize);
    std::string text = "// Made by pack-stub from " + programPath + ".\n";
    text += "constexpr unsigned long ProgramEntry = " + Hex(program.entry) + ";\n";
    text += "constexpr unsigned long ProgramAt = " + Hex(program.base + ArchiveOffset) + ";\n";
    text += "constexpr unsigned long ProgramBytes = " + std::to_string(codeSize) + ";\n";
    text += "const unsigned char PackedProgram[] = {";
    for (size_t i = 0; i < packed.size(); ++i) text += std::string(i ? "," : "") + (i % 16 ? "" : "\n") + std::to_string(packed[i]);
    text += "};\n";
    WriteFile(includePath, text);
    std::printf("installer program: %zu bytes, %zu compressed\n", codeSize, packed.size());
}

void Join(const std::string& programPath, const std::string& inflaterPath, const std::string& stubPath) {
    Image program = Load(programPath);
    CheckProgram(program, programPath);
    Image inflater = Load(inflaterPath);
    uint64_t inflaterAt = HeaderBytes + sizeof PackageData;
    if (inflater.first != program.base + inflaterAt || inflater.end != inflater.base + inflater.bytes.size())
        Fail(inflaterPath + ": must load right after the package block, with no zeroed data");
    const uint8_t* inflaterBytes = inflater.bytes.data() + (inflater.first - inflater.base);
    uint64_t size = inflaterAt + (inflater.end - inflater.first);
    if (size > uint64_t(ArchiveOffset))
        Fail(stubPath + ": the inflater and the compressed program overrun the archive offset by " +
             std::to_string(size - ArchiveOffset) + " bytes");

    std::vector<uint8_t> stub(size);
    std::memcpy(stub.data() + HeaderBytes, program.bytes.data() + HeaderBytes, sizeof PackageData);
    std::memcpy(stub.data() + inflaterAt, inflaterBytes, size - inflaterAt);
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = program.machine;
    header.e_version = EV_CURRENT;
    header.e_entry = inflater.entry;
    header.e_phoff = sizeof header;
    header.e_ehsize = sizeof header;
    header.e_phentsize = sizeof(Elf64_Phdr);
    header.e_phnum = 2;
    Elf64_Phdr segments[2] = {};
    segments[0].p_type = PT_LOAD;
    segments[0].p_flags = PF_R | PF_W | PF_X;
    segments[0].p_vaddr = segments[0].p_paddr = program.base;
    segments[0].p_filesz = size;
    segments[0].p_memsz = program.end - program.base;
    segments[0].p_align = PageBytes;
    segments[1].p_type = PT_GNU_STACK;
    segments[1].p_flags = PF_R | PF_W;
    segments[1].p_align = 16;
    std::memcpy(stub.data(), &header, sizeof header);
    std::memcpy(stub.data() + sizeof header, segments, sizeof segments);
    WriteFile(stubPath, std::string(stub.begin(), stub.end()));
    if (chmod(stubPath.c_str(), 0755) != 0) Fail(stubPath + ": cannot be made executable");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::string command = argc > 1 ? argv[1] : "";
        if (command == "compress" && argc == 4) {
            CompressProgram(argv[2], argv[3]);
        } else if (command == "join" && argc == 5) {
            Join(argv[2], argv[3], argv[4]);
        } else {
            std::fprintf(stderr, "usage: pack-stub compress PROGRAM PACKED_INC\n"
                                 "       pack-stub join PROGRAM INFLATER STUB\n");
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pack-stub: %s\n", error.what());
        return 1;
    }
    return 0;
}
