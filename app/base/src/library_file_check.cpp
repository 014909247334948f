/*
 * Inspects a file before the loader maps it. The file must be a regular ELF shared object with
 * this process's word size, byte order and machine, and its program headers and loadable segments
 * must lie inside the file. The checks run in order, and the first one that fails returns a
 * message naming the file and a short reason. The expected machine is read from the running
 * executable's own header, and that check is skipped when the header cannot be read.
 */
#include "base/library_file_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace tqx::base {
namespace {

// The native header types: ElfW(Ehdr) is Elf64_Ehdr on a 64-bit machine.
using FileHeader = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Closes its descriptor when destroyed. A negative value from a failed open is held but never
// closed, and copying is deleted so a descriptor is closed once.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads exactly bytes bytes at offset at, repeating pread after a short read. An error, or the end
// of the file before all bytes arrive, returns false.
bool ReadAt(int fd, void* into, size_t bytes, off_t at) {
    auto* out = static_cast<char*>(into);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd, out, bytes, at);
        if (got <= 0) return false;
        out += got;
        bytes -= static_cast<size_t>(got);
        at += got;
    }
    return true;
}

// The machine this program runs on, as its own executable says.
std::optional<uint16_t> ThisMachine() {
    Descriptor self(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
    FileHeader header{};
    if (self.get() < 0 || !ReadAt(self.get(), &header, sizeof header, 0)) return std::nullopt;
    return header.e_machine;
}

Status Refused(const std::filesystem::path& file, const std::string& why) {
    return Message::Verbatim(file.string() + ": " + why);
}

// Tests offset + bytes <= fileSize without forming the sum, which could overflow. With fileSize
// 100, offset 90 and bytes 20, the test is 20 <= 10, which fails.
bool InsideFile(uint64_t offset, uint64_t bytes, uint64_t fileSize) {
    return offset <= fileSize && bytes <= fileSize - offset;
}

}  // namespace

Status CheckLibraryFile(const std::filesystem::path& file) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, and the fstat below refuses anything that
    // is not a regular file.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return Refused(file, std::strerror(errno));
    struct stat status{};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return Refused(file, "not a regular file");
    const auto size = static_cast<uint64_t>(status.st_size);
    FileHeader header{};
    if (size < sizeof header || !ReadAt(fd.get(), &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return Refused(file, "not a shared library");
    FileHeader own{};
    // The expected class and encoding come from this build: the pointer size picks 64 or 32 bits,
    // and the first byte of the integer 1 is 1 only on a little-endian machine.
    own.e_ident[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    const uint16_t one = 1;
    own.e_ident[EI_DATA] = *reinterpret_cast<const unsigned char*>(&one) == 1 ? ELFDATA2LSB : ELFDATA2MSB;
    const std::optional<uint16_t> machine = ThisMachine();
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || header.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
        (machine && header.e_machine != *machine))
        return Refused(file, "a library for another kind of machine");
    if (header.e_type != ET_DYN) return Refused(file, "not a shared library");
    // The entry size must equal the native header size, because the array is read straight into
    // ProgramHeader values. The product is formed in 64 bits: at most 65535 entries of 56 bytes,
    // which is 3669960 bytes.
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 ||
        !InsideFile(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ProgramHeader), size))
        return Refused(file, "the file is damaged or cut short");
    std::vector<ProgramHeader> segments(header.e_phnum);
    if (!ReadAt(fd.get(), segments.data(), segments.size() * sizeof(ProgramHeader),
                static_cast<off_t>(header.e_phoff)))
        return Refused(file, "the file is damaged or cut short");
    // Only loadable segments are mapped from the file, so only their ranges must lie within it.
    for (const ProgramHeader& segment : segments)
        if (segment.p_type == PT_LOAD && !InsideFile(segment.p_offset, segment.p_filesz, size))
            return Refused(file, "the file is damaged or cut short");
    return {};
}

}  // namespace tqx::base
