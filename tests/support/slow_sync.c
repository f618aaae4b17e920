/* Preloaded into the game by the purchase kill test: a slow disk. Every positioned write
   (SQLite writes its pages and journal frames with pwrite) and every fsync and fdatasync
   waits GOLDRIFT_SLOW_SYNC_MS milliseconds (40 when unset) first, so that a kill lands while
   a commit is still on its way to the file. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

static void Wait(void) {
    const char* ms = getenv("GOLDRIFT_SLOW_SYNC_MS");
    usleep((useconds_t)(ms ? atoi(ms) : 40) * 1000u);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    Wait();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    Wait();
    return real(fd);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t (*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
    Wait();
    return real(fd, buf, count, offset);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t (*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    Wait();
    return real(fd, buf, count, offset);
}
