/* SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
 * SPDX-License-Identifier: MIT
 *
 * The static libstdc++ and unwinder of Debian 12's cross compilers were built against glibc
 * 2.36 and call three of its functions that glibc 2.30 lacks. The program defines them
 * itself, so its links bind to these and it starts on the firmwares' oldest C library.
 */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE /* dl_iterate_phdr */
#endif
#include <link.h>
#include <stddef.h>
#include <sys/syscall.h>
#include <unistd.h>

/* Read by libstdc++ to skip atomic reference counts: 0 keeps them always atomic. */
char __libc_single_threaded = 0;

/* std::random_device's default source. */
unsigned int arc4random(void) {
  unsigned int value = 0;
  unsigned char *at = (unsigned char *)&value;
  size_t left = sizeof value;
  while (left > 0) {
    long got = syscall(SYS_getrandom, at, left, 0);
    if (got > 0) {
      at += got;
      left -= (size_t)got;
    }
  }
  return value;
}

#ifndef __ARM_EABI__
/* The unwinder finds the exception tables of the object that holds an address through this
 * (ARM's EHABI unwinder has its own way); glibc 2.35's struct, where it has no data base. */
struct dl_find_object {
  unsigned long long dlfo_flags;
  void *dlfo_map_start;
  void *dlfo_map_end;
  struct link_map *dlfo_link_map;
  void *dlfo_eh_frame;
  unsigned long long reserved[7];
};

struct lookup {
  ElfW(Addr) address;
  struct dl_find_object *result;
  int found;
};

static int find_in_object(struct dl_phdr_info *info, size_t size, void *data) {
  struct lookup *lookup = data;
  ElfW(Addr) start = 0, end = 0, eh_frame = 0;
  int inside = 0;
  (void)size;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr) *segment = &info->dlpi_phdr[i];
    ElfW(Addr) from = info->dlpi_addr + segment->p_vaddr;
    if (segment->p_type == PT_LOAD) {
      if (start == 0 || from < start) start = from;
      if (from + segment->p_memsz > end) end = from + segment->p_memsz;
      if (lookup->address >= from && lookup->address < from + segment->p_memsz) inside = 1;
    } else if (segment->p_type == PT_GNU_EH_FRAME) {
      eh_frame = from;
    }
  }
  if (!inside) return 0;
  lookup->result->dlfo_flags = 0;
  lookup->result->dlfo_map_start = (void *)start;
  lookup->result->dlfo_map_end = (void *)end;
  lookup->result->dlfo_link_map = NULL;
  lookup->result->dlfo_eh_frame = (void *)eh_frame;
  lookup->found = 1;
  return 1;
}

int _dl_find_object(void *address, struct dl_find_object *result) {
  struct lookup lookup = {(ElfW(Addr))address, result, 0};
  dl_iterate_phdr(find_in_object, &lookup);
  return lookup.found ? 0 : -1;
}
#endif
