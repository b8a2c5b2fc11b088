// The include cache of a catalogue build: resolved path -> the file's bytes.
#include "reader/include_cache.h"

#include "dirkit.h"
#include "picbase.h"

#include <stdlib.h>

#include <map>
#include <new>
#include <utility>

// Keeps one record per included file in a map, so that paths differing only in dots or separators
// share one read. IncludeCache_File makes the key with IncludeCache_ResolveDots and returns the
// record stored under it, or reads the file and stores the result, a failed read too. Callers get
// a pointer into the map, valid until IncludeCache_Free.
struct IncludeCache {
    std::map<std::string, IncludedFile> files;
};

IncludeCache *IncludeCache_New(void) { return new (std::nothrow) IncludeCache; }

void IncludeCache_Free(IncludeCache *cache) {
    if (!cache) return;
    for (auto &f : cache->files) free(f.second.bytes);
    delete cache;
}

std::string IncludeCache_ResolveDots(const char *path) {
    std::string root;
    size_t i = 0;
    if (path[0] && path[1] == ':' && !Sjis_IsLead(static_cast<unsigned char>(path[0]))) {
        root.assign(path, 2);
        i = 2;
    }
    while (path[i] == '\\' || path[i] == '/') {
        root += '\\';
        i++;
    }
    // A network path keeps its server and share as part of the root.
    const size_t rootParts = root == "\\\\" ? 2 : 0;
    std::vector<std::string> parts;
    std::string part;
    for (;; i++) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // A lead byte right before the terminator counts as a plain character, so the scan never
        // steps past the end.
        if (c && Sjis_IsLead(c) && path[i + 1]) {
            part += path[i];
            part += path[++i];
            continue;
        }
        if (c && c != '\\' && c != '/') {
            part += path[i];
            continue;
        }
        if (part == "..") {
            // With a root, a ".." that has nothing to remove is dropped: "\\srv\share\..\x" gives
            // "\\srv\share\x". Without one it is kept, so "..\..\x" stays as it is.
            if (parts.size() > rootParts && parts.back() != "..")
                parts.pop_back();
            else if (root.empty())
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
        if (!c) break;
    }
    std::string out = root;
    for (size_t k = 0; k < parts.size(); k++) {
        if (k) out += '\\';
        out += parts[k];
    }
    // "a\.." leaves no parts, which means the current directory.
    return out.empty() ? "." : out;
}

IncludedFile *IncludeCache_File(IncludeCache *cache, const char *path) {
    if (!cache || !path) return nullptr;
    std::string key = IncludeCache_ResolveDots(path);
    auto found = cache->files.find(key);
    if (found != cache->files.end()) return &found->second;
    IncludedFile file = {nullptr, 0, FILE_STATUS_MISSING, INCLUDE_EFFECT_UNKNOWN, {}, {}};
    file.bytes = FILE_ReadAll(key.c_str(), FILEIN_MAX_BYTES, &file.size, &file.status);
    // Map nodes do not move, so pointers handed out earlier survive this insertion.
    return &cache->files.emplace(key, std::move(file)).first->second;
}
