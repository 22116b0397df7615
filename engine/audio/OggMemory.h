/*
 * Lets vorbisfile decode from a byte buffer as if it were an open file. MemoryCallbacks supplies
 * read, seek and tell functions that share the position in one MemoryFile, which is passed to them
 * as the data source. The bytes are only borrowed, so they must outlive the decoder.
 */
#pragma once

// libvorbisfile reading a file held in memory; shared by the whole-file and the streaming decoder.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace eng::ogg {

struct MemoryFile {
    const char* data;
    std::size_t size;
    std::size_t pos;
};

inline std::size_t MemRead(void* ptr, std::size_t size, std::size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    // Only whole items are copied, as with fread: 10 bytes left and a size of 4 give at most 2
    // items.
    const std::size_t items = std::min(count, (f->size - f->pos) / size);
    std::memcpy(ptr, f->data + f->pos, items * size);
    f->pos += items * size;
    return items;
}

inline int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                            : static_cast<ogg_int64_t>(f->size);
    const ogg_int64_t target = base + offset;
    // Landing exactly on the end is allowed, and pos never passes size, so the subtraction in
    // MemRead cannot wrap.
    if (target < 0 || target > static_cast<ogg_int64_t>(f->size)) return -1;
    f->pos = static_cast<std::size_t>(target);
    return 0;
}

inline long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

// With no close callback, ov_clear leaves the buffer to its owner.
inline ov_callbacks MemoryCallbacks() { return ov_callbacks{MemRead, MemSeek, nullptr, MemTell}; }

inline const char* VorbisError(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "bad Vorbis header";
        case OV_EFAULT: return "decoder fault";
        case OV_EBADLINK: return "broken stream link";
        default: return "cannot decode";
    }
}

}  // namespace eng::ogg
