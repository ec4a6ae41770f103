// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModuleFile.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace bf {

namespace {

// Whether [offset, offset + count * size) lies within a file of `fileSize` bytes, without overflowing.
bool within(uint64_t offset, uint64_t count, uint64_t size, uint64_t fileSize) {
  if (offset > fileSize) return false;
  if (size != 0 && count > (fileSize - offset) / size) return false;
  return true;
}

bool readAt(int fd, void* out, size_t n, uint64_t at) {
  auto* p = static_cast<char*>(out);
  while (n > 0) {
    ssize_t got = ::pread(fd, p, n, off_t(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got, n -= size_t(got), at += uint64_t(got);
  }
  return true;
}

}  // namespace

std::string moduleFileProblem(const std::string& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? "" : std::string("it cannot be opened: ") + std::strerror(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::string("it cannot be looked at: ") + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  const auto size = uint64_t(st.st_size);
  const std::string cut = "it is cut short (" + std::to_string(size) + " bytes): ";

  ElfW(Ehdr) h{};
  if (size < sizeof h || !readAt(fd, &h, sizeof h, 0)) return cut + "not even its ELF header is whole";
  if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return "it is not an ELF file";
  if (h.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) || h.e_type != ET_DYN)
    return "it is not a shared library for this machine";
  if (h.e_phentsize != sizeof(ElfW(Phdr)) || !within(h.e_phoff, h.e_phnum, h.e_phentsize, size))
    return cut + "its program headers end past it";
  if (h.e_shoff != 0 && !within(h.e_shoff, h.e_shnum, h.e_shentsize, size))
    return cut + "its section headers end past it";
  std::vector<ElfW(Phdr)> segments(h.e_phnum);
  if (!readAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), h.e_phoff))
    return cut + "its program headers cannot be read";
  for (const ElfW(Phdr) & s : segments)
    if (s.p_type == PT_LOAD && !within(s.p_offset, 1, s.p_filesz, size))
      return cut + "a part it loads ends past it";
  return {};
}

}  // namespace bf
