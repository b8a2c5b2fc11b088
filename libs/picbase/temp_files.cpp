// Temporary files of writers that replace a file in one step, and the
// debris such writers leave when they are killed.
//
// A temporary name carries the writer's process id and a counter of that
// process ("hero.tav.4711-3.tmp"), so two programs (or two threads of one)
// writing into one folder never share a temporary file. The same two numbers
// let a later writer tell debris from work in progress: a temporary file
// whose process is no longer running can only be left over from a crash.
#include "internal.h"
#include "native_path.h"

#include <atomic>
#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::atomic<unsigned> g_tempCounter{0};

const char kTempEnd[] = ".tmp";

unsigned long ThisProcess() {
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

bool EndsWith(const char *text, size_t len, const char *end) {
    size_t n = strlen(end);
    return len >= n && memcmp(text + len - n, end, n) == 0;
}

// "<digits>-<digits>" exactly, the first number into *pid.
bool ParseStamp(const char *text, size_t len, unsigned long *pid) {
    size_t i = 0, digits = 0;
    unsigned long value = 0;
    for (; i < len && text[i] >= '0' && text[i] <= '9'; i++, digits++) {
        if (value > 0xFFFFFFFFul / 10) return false;
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    }
    if (digits == 0 || i >= len || text[i] != '-') return false;
    size_t counter = ++i;
    for (; i < len && text[i] >= '0' && text[i] <= '9'; i++) {
    }
    if (i == counter || i != len) return false;
    *pid = value;
    return true;
}

// Calls proc(name, isFolder) with the name, in the designer's form, of every
// plain file and sub-folder of the folder (a designer path, "" for the
// working folder) but "." and ".."; proc returns false to stop.
template <typename Proc>
bool ListEntries(const char *folder, Proc proc) {
#if defined(_WIN32)
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    // proc may throw (memory): the listing is closed all the same.
    struct Closer {
        HANDLE h;
        ~Closer() { FindClose(h); }
    } closer{find};
    do {
        bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder && (strcmp(entry.cFileName, ".") == 0 || strcmp(entry.cFileName, "..") == 0)) continue;
        if (!proc(entry.cFileName, isFolder)) break;
    } while (FindNextFileA(find, &entry));
#else
    std::string native = picbase::NativePath(*folder ? folder : ".");
    DIR *dir = opendir(native.c_str());
    if (!dir) return false;
    // proc may throw (memory): the listing is closed all the same.
    struct Closer {
        DIR *d;
        ~Closer() { closedir(d); }
    } closer{dir};
    if (native.back() != '/') native += '/';
    while (struct dirent *entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        struct stat st;
        char name[FIG_MAX_PATH];
        // A name without a designer form is no file a designer wrote. A
        // symbolic link is listed by what it points to.
        if (stat((native + entry->d_name).c_str(), &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) ||
            !Name_FromNative(entry->d_name, name, sizeof name))
            continue;
        if (!proc(static_cast<const char *>(name), S_ISDIR(st.st_mode))) break;
    }
#endif
    return true;
}

// Every plain file of the folder.
template <typename Proc>
void ListFiles(const char *folder, Proc proc) {
    ListEntries(folder, [&](const char *name, bool isFolder) {
        if (!isFolder) proc(name);
        return true;
    });
}

}  // namespace

int FILE_TempPath(const char *path, char *out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (!path) return 0;
    unsigned n = ++g_tempCounter;
    int len = snprintf(out, size, "%s.%lu-%u%s", path, ThisProcess(), n, kTempEnd);
    if (len < 0 || static_cast<size_t>(len) >= size) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int FILE_ProcessRunning(unsigned long pid) {
    if (pid == ThisProcess()) return 1;
#if defined(_WIN32)
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // A process of another user cannot be opened but runs all the same.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED ? 1 : 0;
    DWORD state = WaitForSingleObject(process, 0);
    CloseHandle(process);
    return state == WAIT_TIMEOUT ? 1 : 0;
#else
    if (pid == 0 || pid > 0x7FFFFFFFul) return 0;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM ? 1 : 0;
#endif
}

int FILE_RemoveStaleTemps(const char *folder, const char *ending) {
    if (!folder || !ending) return 0;
    int removed = 0;
    try {
        std::string base = folder;
        if (!base.empty() && base.back() != '\\') base += '\\';
        std::vector<std::string> stale;
        ListFiles(folder, [&](const char *name) {
            size_t len = strlen(name);
            if (!EndsWith(name, len, kTempEnd)) return;
            len -= strlen(kTempEnd);
            // The one shared name of earlier writers: "<name><ending>.tmp".
            if (EndsWith(name, len, ending)) {
                stale.push_back(name);
                return;
            }
            // "<name><ending>.<pid>-<counter>.tmp" of a writer that is gone.
            const char *dot = nullptr;
            for (size_t i = len; i > 0; i--)
                if (name[i - 1] == '.') {
                    dot = name + i - 1;
                    break;
                }
            unsigned long pid = 0;
            if (!dot || !EndsWith(name, static_cast<size_t>(dot - name), ending) ||
                !ParseStamp(dot + 1, len - static_cast<size_t>(dot + 1 - name), &pid))
                return;
            if (!FILE_ProcessRunning(pid)) stale.push_back(name);
        });
        for (const std::string &name : stale)
            if (FILE_Remove((base + name).c_str())) removed++;
    } catch (const std::bad_alloc &) {
        // Debris is only tidied; a save or export goes on without it.
    }
    return removed;
}

int FILE_TempOwner(const char *name, const char *stem, unsigned long *pid) {
    if (!name || !stem || !pid) return 0;
    size_t len = strlen(name), stemLen = strlen(stem);
    if (!EndsWith(name, len, kTempEnd)) return 0;
    len -= strlen(kTempEnd);
    if (len <= stemLen + 1 || memcmp(name, stem, stemLen) != 0 || name[stemLen] != '.') return 0;
    return ParseStamp(name + stemLen + 1, len - stemLen - 1, pid) ? 1 : 0;
}

int FILE_ListFolder(const char *folder, FileListProc proc, void *user) {
    if (!folder || !proc) return 0;
    return picbase::NoThrow(0, [&] {
        return ListEntries(folder, [&](const char *name, bool isFolder) { return proc(user, name, isFolder) != 0; })
                   ? 1
                   : 0;
    });
}

int FILE_RemoveFolder(const char *path) {
    if (!path) return 0;
    return picbase::NoThrow(0, [&] {
#if defined(_WIN32)
        return RemoveDirectoryA(picbase::NativePath(path).c_str()) ? 1 : 0;
#else
        return rmdir(picbase::NativePath(path).c_str()) == 0 ? 1 : 0;
#endif
    });
}
