// Byte files behind int handles, and buffered character input.
//
// Handles index a table of open streams (slot + 1, so 0 stays the failure
// value); pointers do not fit an int on 64-bit hosts. The loader and export
// threads open files while the main thread does, so the table is guarded by
// a mutex; a stream itself is used by one thread at a time.
#include "internal.h"
#include "native_path.h"

#include <errno.h>
#include <mutex>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace picbase {

std::string NativePath(const char *path) {
    std::vector<char> out(3 * strlen(path) + 1);  // a byte becomes at most three
    return Path_ToNative(path, out.data(), out.size()) ? std::string(out.data()) : std::string();
}

static std::mutex g_tableLock;
static std::vector<FILE *> g_files;

static FILE *StreamOf(int file) {
    std::lock_guard<std::mutex> lock(g_tableLock);
    if (file <= 0 || static_cast<size_t>(file) > g_files.size()) return nullptr;
    return g_files[file - 1];
}

#if !defined(_WIN32)
static int StatusOfStat(const struct stat &st, int64_t maxBytes) {
    if (S_ISDIR(st.st_mode)) return FILE_STATUS_FOLDER;
    if (!S_ISREG(st.st_mode)) return FILE_STATUS_NOT_REGULAR;
    if (maxBytes >= 0 && static_cast<int64_t>(st.st_size) > maxBytes) return FILE_STATUS_TOO_LARGE;
    return FILE_STATUS_OK;
}
#endif

// Opens a file for reading only when it is a regular file within maxBytes
// (-1: any size). A FIFO, a device or a folder would block or never end, so
// the kind is known before the first byte is read: natively the file is
// opened without blocking and then examined, so that what is read is what
// was examined. O_NONBLOCK stays set: it changes nothing for a regular file.
// *size (may be null) gets the file's size as examined.
#if !defined(_WIN32)
static int OpenRegularFd(const char *path, int64_t maxBytes, int *status, int64_t *size) {
    int dummy;
    if (!status) status = &dummy;
    *status = FILE_STATUS_MISSING;
    if (!path) return -1;
    std::string native = NativePath(path);
    int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        if (errno == ENOENT || errno == ENOTDIR)
            *status = FILE_STATUS_MISSING;
        else if (stat(native.c_str(), &st) == 0 && StatusOfStat(st, -1) != FILE_STATUS_OK)
            *status = StatusOfStat(st, -1);
        else
            *status = FILE_STATUS_UNREADABLE;
        return -1;
    }
    struct stat st;
    *status = fstat(fd, &st) == 0 ? StatusOfStat(st, maxBytes) : FILE_STATUS_UNREADABLE;
    if (*status != FILE_STATUS_OK) {
        close(fd);
        return -1;
    }
    if (size) *size = static_cast<int64_t>(st.st_size);
    return fd;
}
#endif

FILE *OpenRegular(const char *path, int64_t maxBytes, int *status, int64_t *size) {
    int dummy;
    if (!status) status = &dummy;
    *status = FILE_STATUS_MISSING;
    if (!path) return nullptr;
#if defined(_WIN32)
    std::string native = NativePath(path);
    struct _stat64 st;
    if (_stat64(native.c_str(), &st) != 0) {
        *status = errno == ENOENT || errno == ENOTDIR ? FILE_STATUS_MISSING : FILE_STATUS_UNREADABLE;
        return nullptr;
    }
    *status = (st.st_mode & _S_IFMT) == _S_IFDIR       ? FILE_STATUS_FOLDER
              : (st.st_mode & _S_IFMT) != _S_IFREG     ? FILE_STATUS_NOT_REGULAR
              : maxBytes >= 0 && st.st_size > maxBytes ? FILE_STATUS_TOO_LARGE
                                                       : FILE_STATUS_OK;
    if (*status != FILE_STATUS_OK) return nullptr;
    FILE *f = fopen(native.c_str(), "rb");
    if (!f) *status = FILE_STATUS_UNREADABLE;
    if (f && size) *size = static_cast<int64_t>(st.st_size);
    return f;
#else
    int fd = OpenRegularFd(path, maxBytes, status, size);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        *status = FILE_STATUS_UNREADABLE;
    }
    return f;
#endif
}

}  // namespace picbase

using namespace picbase;

int FILE_Status(const char *path, int64_t maxBytes) {
    int status = FILE_STATUS_NO_MEMORY;
    try {
#if defined(_WIN32)
        FILE *f = OpenRegular(path, maxBytes, &status, nullptr);
        if (f) fclose(f);
#else
        int fd = OpenRegularFd(path, maxBytes, &status, nullptr);
        if (fd >= 0) close(fd);
#endif
    } catch (const std::exception &) {
        // The path's system form found no memory: the file was not looked at.
        status = FILE_STATUS_NO_MEMORY;
    }
    return status;
}

static uint8_t *ReadAll(const char *path, int64_t maxBytes, size_t *size, int *status) {
    size_t sizeDummy;
    if (!size) size = &sizeDummy;
    *size = 0;
    int64_t expected = 0;
#if defined(_WIN32)
    FILE *f = OpenRegular(path, maxBytes, status, &expected);
    if (!f) return nullptr;
#else
    int fd = OpenRegularFd(path, maxBytes, status, &expected);
    if (fd < 0) return nullptr;
#endif
    // One byte more than the size keeps malloc(0) out of the way; a file
    // that shrank since it was examined gives what it still holds.
    uint8_t *bytes = static_cast<uint8_t *>(malloc(size_t(expected) + 1));
    size_t got = 0;
    bool failed = !bytes;
#if defined(_WIN32)
    if (bytes) {
        got = fread(bytes, 1, size_t(expected), f);
        failed = ferror(f) != 0;
    }
    fclose(f);
#else
    while (bytes && got < size_t(expected)) {
        ssize_t n = read(fd, bytes + got, size_t(expected) - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        got += size_t(n);
    }
    close(fd);
#endif
    if (failed) {
        *status = bytes ? FILE_STATUS_UNREADABLE : FILE_STATUS_NO_MEMORY;
        free(bytes);
        return nullptr;
    }
    *size = got;
    return bytes;
}

// The path's system form is a standard string: memory running out there is
// a file that could not be read, with its reason.
uint8_t *FILE_ReadAll(const char *path, int64_t maxBytes, size_t *size, int *status) {
    int dummy;
    if (!status) status = &dummy;
    try {
        return ReadAll(path, maxBytes, size, status);
    } catch (const std::exception &) {
        if (size) *size = 0;
        *status = FILE_STATUS_NO_MEMORY;
        return nullptr;
    }
}

static int OpenFile(const char *path, const char *mode);

int FILE_Open(const char *path, const char *mode) {
    if (!path || !mode) return 0;
    return NoThrow(0, [&] { return OpenFile(path, mode); });
}

static int OpenFile(const char *path, const char *mode) {
    // Reading is for regular files only; writing may name a device.
    bool reading = mode[0] == 'r' && !strchr(mode, '+');
    FILE *f = reading ? OpenRegular(path, -1, nullptr, nullptr) : fopen(NativePath(path).c_str(), mode);
    if (!f) return 0;
    std::lock_guard<std::mutex> lock(g_tableLock);
    for (size_t i = 0; i < g_files.size(); ++i) {
        if (!g_files[i]) {
            g_files[i] = f;
            return static_cast<int>(i + 1);
        }
    }
    try {
        g_files.push_back(f);
    } catch (const std::bad_alloc &) {
        fclose(f);
        return 0;
    }
    return static_cast<int>(g_files.size());
}

void FILE_Close(int file) {
    FILE *f = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_tableLock);
        if (file <= 0 || static_cast<size_t>(file) > g_files.size()) return;
        f = g_files[file - 1];
        g_files[file - 1] = nullptr;
    }
    if (f) fclose(f);
}

size_t FILE_Read(void *buffer, size_t size, size_t count, int file) {
    FILE *f = StreamOf(file);
    if (!f || !buffer) return 0;
    return fread(buffer, size, count, f);
}

size_t FILE_Write(const void *buffer, size_t size, size_t count, int file) {
    FILE *f = StreamOf(file);
    if (!f || !buffer) return 0;
    return fwrite(buffer, size, count, f);
}

// The size is found by seeking to the end and back: the Windows C runtime's
// fflush throws away what it has read ahead on a read stream.
int64_t FILE_Size(int file) {
    FILE *f = StreamOf(file);
    if (!f) return -1;
#if defined(_WIN32)
    int64_t pos = _ftelli64(f);
    if (pos < 0 || _fseeki64(f, 0, SEEK_END) != 0) return -1;
    int64_t size = _ftelli64(f);
    if (_fseeki64(f, pos, SEEK_SET) != 0) return -1;
#else
    int64_t pos = ftello(f);
    if (pos < 0 || fseeko(f, 0, SEEK_END) != 0) return -1;
    int64_t size = ftello(f);
    if (fseeko(f, pos, SEEK_SET) != 0) return -1;
#endif
    return size;
}

int64_t FILE_Tell(int file) {
    FILE *f = StreamOf(file);
    if (!f) return -1;
#if defined(_WIN32)
    return static_cast<int64_t>(_ftelli64(f));
#else
    return static_cast<int64_t>(ftello(f));
#endif
}

int FILE_Flush(int file) {
    FILE *f = StreamOf(file);
    if (!f || fflush(f) != 0) return 0;
#if defined(_WIN32)
    return _commit(_fileno(f)) == 0 ? 1 : 0;
#else
    return fsync(fileno(f)) == 0 ? 1 : 0;
#endif
}

static int RenameOver(const char *from, const char *to);

int FILE_Replace(const char *from, const char *to) {
    if (!from || !to) return 0;
    return NoThrow(0, [&] { return RenameOver(from, to); });
}

static int RenameOver(const char *from, const char *to) {
#if defined(_WIN32)
    // MoveFileEx replaces the target in one step; rename() in the C runtime
    // refuses an existing target. While another writer replaces the same
    // target (two exports into one folder) the target cannot be opened for
    // a moment: the replace is tried again for up to half a second.
    std::string source = NativePath(from), target = NativePath(to);
    for (int attempt = 0;; attempt++) {
        if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 1;
        DWORD error = GetLastError();
        if (attempt >= 50 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) return 0;
        Sleep(10);
    }
#else
    return rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0 ? 1 : 0;
#endif
}

int FILE_Remove(const char *path) {
    if (!path) return 0;
    return NoThrow(0, [&] { return remove(NativePath(path).c_str()) == 0 ? 1 : 0; });
}

// Character input over the whole file, read in one piece when it is opened
// (or over bytes the caller keeps), so the end is known exactly and the file
// is closed before the first character is taken.
struct FileIn {
    uint8_t *owned;  // the file's bytes, or null for borrowed ones
    const uint8_t *bytes;
    size_t size;
    size_t pos;
};

FileIn *FileIn_Open(const char *path) {
    if (!path) return nullptr;
    size_t size = 0;
    uint8_t *bytes = FILE_ReadAll(path, FILEIN_MAX_BYTES, &size, nullptr);
    if (!bytes) return nullptr;
    FileIn *in = FileIn_OpenMemory(bytes, size);
    if (!in) {
        free(bytes);
        return nullptr;
    }
    in->owned = bytes;
    return in;
}

FileIn *FileIn_OpenMemory(const void *bytes, size_t size) {
    if (!bytes && size) return nullptr;
    FileIn *in = static_cast<FileIn *>(malloc(sizeof(FileIn)));
    if (!in) return nullptr;
    in->owned = nullptr;
    in->bytes = static_cast<const uint8_t *>(bytes);
    in->size = size;
    in->pos = 0;
    return in;
}

int FileIn_GetChar(FileIn *in) {
    if (!in || in->pos >= in->size) return -1;
    return in->bytes[in->pos++];
}

int FileIn_IsEof(FileIn *in) { return !in || in->pos >= in->size ? 1 : 0; }

void FileIn_Close(FileIn *in) {
    if (!in) return;
    free(in->owned);
    free(in);
}
