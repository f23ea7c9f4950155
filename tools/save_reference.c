/* The yardstick of tools/measure-saves.sh: the same system calls, on the same folder, as
 * Korvel's start-up and its pair Save make, with nothing else around them, so that what a
 * large folder costs the file system itself can be told from what it costs Korvel.
 *
 * Usage: save_reference start DIR   as `korvel --check SAMPLE` does in DIR: one look for an
 *                                   interrupted save, the aircraft-type and settings files
 *                                   looked up without regard to case (the exact name, then
 *                                   every spelling by case in a large folder or a listing of
 *                                   a small one), then SAMPLE.cp and SAMPLE.nvg read;
 *        save_reference spell DIR   the same, but every spelling tried in any folder;
 *        save_reference save DIR    as one Save of the pair TRIP1.cp and TRIP1.nvg does: the
 *                                   folder's lock, the record written and flushed three
 *                                   times, the new files written and flushed, the old ones
 *                                   kept under second names, both renamed into place, and the
 *                                   second names and the record removed.
 * Exit status 0 when every call did what it does for Korvel, 1 otherwise. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

/* What Korvel takes for a large folder: one whose entries take more than 32 KiB. */
#define LARGE_FOLDER_BYTES (32 * 1024)

static int is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static char lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

/* 1 when some spelling of `name` by case is a regular file in the folder. */
static int find_any_case(const char* dir, const char* name, int always_spell) {
  char path[4096];
  struct stat st;
  snprintf(path, sizeof path, "%s/%s", dir, name);
  if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) return 1;
  if (stat(dir, &st) != 0) return 0;
  if (always_spell || st.st_size > LARGE_FOLDER_BYTES) {
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    size_t letters[64], n = 0, len = strlen(name);
    char spelling[256];
    if (len >= sizeof spelling) return 0;
    memcpy(spelling, name, len + 1);
    for (size_t i = 0; i < len && n < 64; ++i) {
      if (is_letter(name[i])) letters[n++] = i;
    }
    int found = 0;
    for (unsigned long v = 0; v < (1ul << n) && !found; ++v) {
      for (size_t k = 0; k < n; ++k) {
        char c = lower(name[letters[k]]);
        spelling[letters[k]] = ((v >> (n - 1 - k)) & 1u) ? c : (char)(c - 'a' + 'A');
      }
      found = fstatat(fd, spelling, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    close(fd);
    return found;
  }
  DIR* d = opendir(dir);
  if (d == NULL) return 0;
  int found = 0;
  for (struct dirent* e; (e = readdir(d)) != NULL;) {
    if (strcasecmp(e->d_name, name) == 0) found = 1;
  }
  closedir(d);
  return found;
}

static int read_file(int dirfd, const char* name) {
  int fd = openat(dirfd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[8192];
  struct stat st;
  int ok = fstat(fd, &st) == 0 && read(fd, buf, sizeof buf) >= 0;
  close(fd);
  return ok;
}

static int start(const char* dir, int always_spell) {
  char path[4096];
  struct stat st;
  snprintf(path, sizeof path, "%s/.korvel-journal", dir);
  if (lstat(path, &st) == 0) return 1;
  find_any_case(dir, "actyp.nav", always_spell);
  find_any_case(dir, "korvel.cfg", always_spell);
  int ok = 1;
  static const char* const kPair[] = {"SAMPLE.cp", "SAMPLE.nvg"};
  for (int i = 0; i < 2; ++i) {
    snprintf(path, sizeof path, "%s/%s", dir, kPair[i]);
    ok = ok && stat(path, &st) == 0;
  }
  for (int i = 0; i < 2 && ok; ++i) {
    int dirfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = dirfd >= 0 && read_file(dirfd, kPair[i]);
    if (dirfd >= 0) close(dirfd);
  }
  return ok;
}

static int write_record(int fd, const char* text) {
  const size_t n = strlen(text);
  return pwrite(fd, text, n, 0) == (ssize_t)n && ftruncate(fd, (off_t)n) == 0 && fsync(fd) == 0;
}

static int save(const char* dir) {
  static const char* const kTarget[] = {"TRIP1.cp", "TRIP1.nvg"};
  static const char* const kTemp[] = {".TRIP1.cp.korvel-new-ref000",
                                      ".TRIP1.nvg.korvel-new-ref000"};
  static const char* const kKept[] = {".TRIP1.cp.korvel-old-ref000",
                                      ".TRIP1.nvg.korvel-old-ref000"};
  static const char kJournal[] = ".korvel-journal";
  char record[549];
  memset(record, 'r', sizeof record - 1);
  record[sizeof record - 1] = '\0';
  char data[1111];
  memset(data, 'd', sizeof data);
  const size_t sizes[] = {607, sizeof data};
  char path[4096];
  struct stat st;
  snprintf(path, sizeof path, "%s/%s", dir, kJournal);
  if (lstat(path, &st) == 0) return 1;
  const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) return 1;
  int ok = fstatat(fd, kJournal, &st, AT_SYMLINK_NOFOLLOW) != 0 &&
           fstatat(fd, kJournal, &st, AT_SYMLINK_NOFOLLOW) != 0 && fstat(fd, &st) == 0;
  for (int i = 0; i < 2 && ok; ++i) {
    ok = fstatat(fd, kTarget[i], &st, AT_SYMLINK_NOFOLLOW) == 0 && read_file(fd, kTarget[i]) &&
         fstatat(fd, kTemp[i], &st, AT_SYMLINK_NOFOLLOW) != 0 &&
         fstatat(fd, kKept[i], &st, AT_SYMLINK_NOFOLLOW) != 0;
  }
  const int rec =
      ok ? openat(fd, kJournal, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
  ok = rec >= 0 && write_record(rec, record) && fsync(fd) == 0;
  for (int i = 0; i < 2 && ok; ++i) {
    const int f = openat(fd, kTemp[i], O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    ok = f >= 0 && fchmod(f, 0644) == 0 && write(f, data, sizes[i]) == (ssize_t)sizes[i] &&
         fsync(f) == 0 && fstat(f, &st) == 0;
    if (f >= 0) close(f);
  }
  for (int i = 0; i < 2 && ok; ++i) {
    ok = linkat(fd, kTarget[i], fd, kKept[i], 0) == 0 &&
         fstatat(fd, kKept[i], &st, AT_SYMLINK_NOFOLLOW) == 0 && read_file(fd, kKept[i]) &&
         fstatat(fd, kKept[i], &st, AT_SYMLINK_NOFOLLOW) == 0;
  }
  ok = ok && write_record(rec, record) && fsync(fd) == 0;
  for (int i = 0; i < 2 && ok; ++i) ok = renameat(fd, kTemp[i], fd, kTarget[i]) == 0;
  ok = ok && fsync(fd) == 0 && write_record(rec, record);
  if (rec >= 0) close(rec);
  for (int i = 0; i < 2; ++i) unlinkat(fd, kKept[i], 0);
  unlinkat(fd, kJournal, 0);
  ok = fsync(fd) == 0 && ok;
  close(fd);
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (strcmp(argv[1], "start") == 0) return start(argv[2], 0) ? 0 : 1;
  if (strcmp(argv[1], "spell") == 0) return start(argv[2], 1) ? 0 : 1;
  if (strcmp(argv[1], "save") == 0) return save(argv[2]) ? 0 : 1;
  return 2;
}
