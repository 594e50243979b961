// Cuts an executable after the last byte that a program header maps, and
// clears its section header table. The loader reads only the program
// headers; the section headers and their names are a linker's and a
// debugger's, and the debugger has the unstripped stub.
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: drop-section-headers EXECUTABLE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    if (file.size() < sizeof header) return 1;
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
        std::fprintf(stderr, "%s: not a 64-bit ELF file\n", argv[1]);
        return 1;
    }
    Elf64_Off end = header.e_phoff + Elf64_Off(header.e_phnum) * header.e_phentsize;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr program;
        std::memcpy(&program, file.data() + header.e_phoff + i * header.e_phentsize, sizeof program);
        if (program.p_offset + program.p_filesz > end) end = program.p_offset + program.p_filesz;
    }
    if (end > file.size()) return 1;
    file.resize(end);
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shstrndx = SHN_UNDEF;
    std::memcpy(file.data(), &header, sizeof header);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(file.data(), std::streamsize(file.size()));
    return out ? 0 : 1;
}
