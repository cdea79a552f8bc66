/* Preloaded into every 32-bit process that runs under QEMU's user-mode emulator
 * (qemu-i386, version 7.2), to mend two faults of the emulator that 32-bit Wine trips on:
 *
 * - mmap with MAP_FIXED_NOREPLACE is taken as a mere hint: the mapping lands elsewhere
 *   and succeeds. Wine, without a preloader, reserves its address space by asking for
 *   exact places in 64 KiB steps, and a process start then takes about 80 s. Here the
 *   flag means what the kernel makes it mean: exactly this address, or EEXIST.
 *
 * - the signal frame of a fault carries trap number -1. Wine reads the trap number to
 *   tell an access violation from an illegal instruction, so every page fault (guard
 *   pages, stack growth, write watches, IsBadReadPtr) became an illegal instruction.
 *   The handlers Wine installs for fault signals are wrapped; the wrapper gives the
 *   frame the trap number the processor would have reported, from the signal and its
 *   code, then calls Wine's handler.
 *
 * - all threads share one thread-local-storage descriptor (below, at the handlers).
 *
 * Built with gcc -m32 into the build folder. Its 64-bit twin mends what the 64-bit Wine
 * server sees of the emulated processes (at the end of this file); in every other 64-bit
 * process it does nothing, but being there it keeps their loader quiet.
 */
#ifdef __i386__
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

static void *mmap_raw(void *addr, size_t length, int prot, int flags, int fd, uint64_t offset) {
  if (offset & 4095) {
    errno = EINVAL;
    return MAP_FAILED;
  }
  long result = syscall(SYS_mmap2, addr, length, prot, flags, fd, (unsigned long)(offset >> 12));
  return (void *)result;  /* syscall() has set errno and returned -1 (MAP_FAILED) on failure */
}

static void *mmap_exactly_or_not(void *addr, size_t length, int prot, int flags, int fd,
                                 uint64_t offset) {
  void *placed = mmap_raw(addr, length, prot, flags, fd, offset);
  if (placed == MAP_FAILED || !(flags & MAP_FIXED_NOREPLACE) || (flags & MAP_FIXED) || placed == addr)
    return placed;
  syscall(SYS_munmap, placed, length);
  errno = EEXIST;
  return MAP_FAILED;
}

void *mmap(void *addr, size_t length, int prot, int flags, int fd, off_t offset) {
  return mmap_exactly_or_not(addr, length, prot, flags, fd, (uint64_t)(uint32_t)offset);
}

void *mmap64(void *addr, size_t length, int prot, int flags, int fd, off64_t offset) {
  return mmap_exactly_or_not(addr, length, prot, flags, fd, (uint64_t)offset);
}

/* x86 exception vectors, as the kernel stores them in a signal frame's trapno. */
enum {
  TRAP_DIVIDE = 0, TRAP_DEBUG = 1, TRAP_BREAKPOINT = 3, TRAP_OVERFLOW = 4, TRAP_INVALID_OPCODE = 6,
  TRAP_PROTECTION = 13, TRAP_PAGE_FAULT = 14, TRAP_X87_ERROR = 16, TRAP_ALIGNMENT = 17,
};

static int trap_of(int signal, const siginfo_t *info) {
  switch (signal) {
    case SIGSEGV: return info->si_code == SI_KERNEL ? TRAP_PROTECTION : TRAP_PAGE_FAULT;
    case SIGBUS: return info->si_code == BUS_ADRALN ? TRAP_ALIGNMENT : TRAP_PROTECTION;
    case SIGILL: return TRAP_INVALID_OPCODE;
    case SIGTRAP: return info->si_code == TRAP_BRKPT || info->si_code == SI_KERNEL ? TRAP_BREAKPOINT : TRAP_DEBUG;
    case SIGFPE:
      if (info->si_code == FPE_INTDIV) return TRAP_DIVIDE;
      if (info->si_code == FPE_INTOVF) return TRAP_OVERFLOW;
      return TRAP_X87_ERROR;
  }
  return -1;
}

/* The emulator keeps one global descriptor table for all threads, where the processor
 * and the kernel give each thread its own thread-local-storage entries. Whenever a
 * thread loads a segment register again, as every return from a signal handler does
 * and as Wine's own handlers do on entry, it gets the base of whichever thread last set
 * that entry. After any other thread has started, the main thread's %gs (the C library's
 * thread data, errno among it) and %fs (Wine's thread environment block: the stack's
 * limits, the exception chain) are another thread's, and the first fault Wine handles
 * there runs on a dead thread's data. So every handler is entered and left with both
 * shared entries set to this thread's bases, read while the registers still hold them:
 * each block names itself, the C library's at %gs:0, Wine's at %fs:0x18. */
struct segment_of_thread {
  unsigned selector;
  uintptr_t base;
};
struct segments_of_thread {
  struct segment_of_thread fs, gs;
};

static int in_global_table(unsigned selector) {
  const unsigned local_table = 4;
  return selector >= 8 && !(selector & local_table);
}

static struct segments_of_thread segments_now(void) {
  struct segments_of_thread now = {{0, 0}, {0, 0}};
  unsigned short fs, gs;
  __asm__ volatile("movw %%fs, %0" : "=r"(fs));
  __asm__ volatile("movw %%gs, %0" : "=r"(gs));
  if (in_global_table(fs)) {
    now.fs.selector = fs;
    __asm__ volatile("movl %%fs:0x18, %0" : "=r"(now.fs.base));
  }
  if (in_global_table(gs)) {
    now.gs.selector = gs;
    __asm__ volatile("movl %%gs:0, %0" : "=r"(now.gs.base));
  }
  return now;
}

struct segment_descriptor {  /* the kernel's struct user_desc */
  unsigned entry_number;
  unsigned base_addr;
  unsigned limit;
  unsigned seg_32bit : 1, contents : 2, read_exec_only : 1, limit_in_pages : 1, seg_not_present : 1,
      useable : 1;
};

static void set_shared_entry(struct segment_of_thread segment) {
  if (!segment.selector || !segment.base) return;
  struct segment_descriptor entry = {
      .entry_number = segment.selector >> 3, .base_addr = (unsigned)segment.base, .limit = 0xfffff,
      .seg_32bit = 1, .limit_in_pages = 1, .useable = 1};
  syscall(SYS_set_thread_area, &entry);
}

static void set_shared_entries(struct segments_of_thread segments) {
  int saved = errno;
  set_shared_entry(segments.fs);
  set_shared_entry(segments.gs);
  errno = saved;
}

/* The shared table is left alone where it can be: each thread's two blocks are given
 * entries of the local descriptor table, whose entries the emulator, like the kernel,
 * keeps one per selector. Wine takes a local entry of its own per thread for %fs when
 * the shared table has no entry to give it, so it is told there is none; %gs is moved
 * to a local entry of the thread's own as the thread starts (the main thread before
 * Wine's code runs). The handler wrappers above stay for a thread that found no local
 * entry left. */
enum { local_entries = 512 };  /* Wine takes its own from 512 up when %gs is local */
static unsigned next_local_entry = 1;
static pthread_mutex_t local_entries_lock = PTHREAD_MUTEX_INITIALIZER;
static unsigned short shared_gs_selector;

typedef long (*syscall_function)(long, ...);
static syscall_function next_syscall(void) {
  static syscall_function next;
  if (!next) next = (syscall_function)dlsym(RTLD_NEXT, "syscall");
  return next;
}

static void gs_to_local_entry(void) {
  pthread_mutex_lock(&local_entries_lock);
  const unsigned entry = next_local_entry < local_entries ? next_local_entry++ : 0;
  pthread_mutex_unlock(&local_entries_lock);
  const struct segments_of_thread now = segments_now();
  if (!entry || !now.gs.base || !next_syscall()) return;
  struct segment_descriptor descriptor = {
      .entry_number = entry, .base_addr = (unsigned)now.gs.base, .limit = 0xfffff,
      .seg_32bit = 1, .limit_in_pages = 1, .useable = 1};
  const int write_entry = 0x11;
  if (next_syscall()(SYS_modify_ldt, write_entry, &descriptor, (long)sizeof descriptor) != 0) return;
  const unsigned short selector = (unsigned short)(entry << 3 | 7);  /* local table, ring 3 */
  __asm__ volatile("movw %0, %%gs" : : "r"(selector));
}

__attribute__((constructor)) static void main_thread_to_local_entry(void) {
  __asm__ volatile("movw %%gs, %0" : "=r"(shared_gs_selector));
  gs_to_local_entry();
}

struct thread_start {
  void *(*routine)(void *);
  void *argument;
};

static void *start_on_local_entry(void *parameter) {
  struct thread_start start = *(struct thread_start *)parameter;
  free(parameter);
  gs_to_local_entry();
  return start.routine(start.argument);
}

typedef int (*pthread_create_function)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

/* The C library gives a new thread the shared entry that the creator's %gs names, so
 * the creator holds the shared selector, with its own base, while it creates one. */
int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*routine)(void *), void *argument) {
  static pthread_create_function next;
  if (!next) next = (pthread_create_function)dlsym(RTLD_NEXT, "pthread_create");
  struct thread_start *start = malloc(sizeof *start);
  if (!start || !next) {
    free(start);
    return EAGAIN;
  }
  start->routine = routine;
  start->argument = argument;
  unsigned short own;
  __asm__ volatile("movw %%gs, %0" : "=r"(own));
  pthread_mutex_lock(&local_entries_lock);
  const struct segments_of_thread now = segments_now();
  const int local = own != shared_gs_selector && shared_gs_selector;
  if (local) {
    set_shared_entry((struct segment_of_thread){shared_gs_selector, now.gs.base});
    __asm__ volatile("movw %0, %%gs" : : "r"(shared_gs_selector));
  }
  const int result = next(thread, attributes, start_on_local_entry, start);
  if (local) __asm__ volatile("movw %0, %%gs" : : "r"(own));
  pthread_mutex_unlock(&local_entries_lock);
  if (result != 0) free(start);
  return result;
}

long syscall(long number, ...) {
  va_list list;
  va_start(list, number);
  long a[6];
  for (int i = 0; i < 6; ++i) a[i] = va_arg(list, long);
  va_end(list);
  if (number == SYS_set_thread_area && a[0] && ((struct segment_descriptor *)a[0])->entry_number == (unsigned)-1) {
    errno = ESRCH;  /* as when every shared entry is taken */
    return -1;
  }
  if (!next_syscall()) {
    errno = ENOSYS;
    return -1;
  }
  return next_syscall()(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

typedef void (*info_handler)(int, siginfo_t *, void *);
typedef void (*plain_handler)(int);
/* What the program installed, per signal: the wrapper calls it. */
static struct sigaction installed[_NSIG];

static int is_fault_signal(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGTRAP || signal == SIGFPE;
}

static void mended_handler(int signal, siginfo_t *info, void *context) {
  const struct segments_of_thread segments = segments_now();
  set_shared_entries(segments);
  ucontext_t *frame = context;
  if (is_fault_signal(signal) && frame && (int)frame->uc_mcontext.gregs[REG_TRAPNO] == -1)
    frame->uc_mcontext.gregs[REG_TRAPNO] = trap_of(signal, info);
  const struct sigaction *handler = &installed[signal];
  if (handler->sa_flags & SA_SIGINFO)
    handler->sa_sigaction(signal, info, context);
  else
    handler->sa_handler(signal);
  set_shared_entries(segments);
}

typedef int (*sigaction_function)(int, const struct sigaction *, struct sigaction *);

static int wraps(const struct sigaction *action) {
  if (action->sa_flags & SA_SIGINFO) return action->sa_sigaction != NULL;
  return action->sa_handler != SIG_DFL && action->sa_handler != SIG_IGN;
}

int sigaction(int signal, const struct sigaction *action, struct sigaction *previous) {
  static sigaction_function next;
  if (!next) next = (sigaction_function)dlsym(RTLD_NEXT, "sigaction");
  if (!next) {
    errno = ENOSYS;
    return -1;
  }
  if (signal <= 0 || signal >= _NSIG) return next(signal, action, previous);
  const struct sigaction earlier = installed[signal];
  int result;
  if (action && wraps(action)) {
    struct sigaction wrapped = *action;
    wrapped.sa_flags |= SA_SIGINFO;
    wrapped.sa_sigaction = mended_handler;
    installed[signal] = *action;
    result = next(signal, &wrapped, previous);
    if (result != 0) installed[signal] = earlier;
  } else {
    result = next(signal, action, previous);
  }
  /* Whoever asks sees the handler it installed, not the wrapper. */
  if (result == 0 && previous && (previous->sa_flags & SA_SIGINFO) && previous->sa_sigaction == mended_handler) {
    previous->sa_flags = earlier.sa_flags;
    if (earlier.sa_flags & SA_SIGINFO)
      previous->sa_sigaction = earlier.sa_sigaction;
    else
      previous->sa_handler = earlier.sa_handler;
  }
  return result;
}
#endif

#ifdef __x86_64__
/* Wine's server reads and writes the memory of other processes at the addresses those
 * processes see: through /proc/PID/mem, and a word at a time through ptrace (small
 * reads and writes). An emulated 32-bit process sees its addresses
 * shifted by the emulator's guest base: the host address of its address 0, which cannot
 * be 0 where the kernel keeps the first page unmapped. The emulated processes are all
 * started with one fixed base (QEMU_GUEST_BASE); the server is started with the same
 * number in TAMARIN_QEMU_GUEST_BASE and adds it for the processes that are the emulator. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/ptrace.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

static uint64_t configured_guest_base(void) {
  static int read_once;
  static uint64_t base;
  if (!read_once) {
    const char *text = getenv("TAMARIN_QEMU_GUEST_BASE");
    base = text ? strtoull(text, NULL, 0) : 0;
    read_once = 1;
  }
  return base;
}

static int is_emulator(const char *path) {
  const char *name = strrchr(path, '/');
  name = name ? name + 1 : path;
  return strcmp(name, "qemu-i386-static") == 0 || strcmp(name, "qemu-i386") == 0;
}

/* The guest base to add for a process that runs in the emulator; else 0. */
static uint64_t shift_for_process(unsigned pid) {
  const uint64_t base = configured_guest_base();
  if (!base || !pid) return 0;
  char path[64], target[256];
  snprintf(path, sizeof path, "/proc/%u/exe", pid);
  const ssize_t length = readlink(path, target, sizeof target - 1);
  if (length <= 0) return 0;
  target[length] = '\0';
  return is_emulator(target) ? base : 0;
}

/* The same, when the descriptor is another process's memory (/proc/PID/mem). */
static uint64_t shift_for(int fd) {
  if (!configured_guest_base()) return 0;
  char path[64], target[256];
  snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(path, target, sizeof target - 1);
  if (length <= 0) return 0;
  target[length] = '\0';
  unsigned pid = 0;
  char tail[8] = "";
  if (sscanf(target, "/proc/%u/%7s", &pid, tail) != 2 || strcmp(tail, "mem") != 0) return 0;
  return shift_for_process(pid);
}

typedef long (*ptrace_function)(int, pid_t, void *, void *);

long ptrace(enum __ptrace_request request, ...) {
  static ptrace_function next;
  if (!next) next = (ptrace_function)dlsym(RTLD_NEXT, "ptrace");
  va_list arguments;
  va_start(arguments, request);
  const pid_t pid = va_arg(arguments, pid_t);
  char *address = va_arg(arguments, char *);
  void *data = va_arg(arguments, void *);
  va_end(arguments);
  switch ((int)request) {
    case PTRACE_PEEKTEXT: case PTRACE_PEEKDATA: case PTRACE_POKETEXT: case PTRACE_POKEDATA:
      address += shift_for_process((unsigned)pid);
      break;
  }
  return next((int)request, pid, address, data);
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset) {
  return syscall(SYS_pread64, fd, buffer, count, (off_t)(offset + shift_for(fd)));
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) {
  return syscall(SYS_pwrite64, fd, buffer, count, (off_t)(offset + shift_for(fd)));
}

ssize_t pread64(int fd, void *buffer, size_t count, off_t offset) { return pread(fd, buffer, count, offset); }
ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset) { return pwrite(fd, buffer, count, offset); }
#endif
