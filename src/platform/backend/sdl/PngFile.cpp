/*
 * Encodes a surface into a byte vector through an SDL stream that can only be written to, then
 * hands the finished bytes to WriteFileAtomically. The path is checked before any encoding, and
 * the file is not touched until the encoding has succeeded. The stream's callbacks find the vector
 * through hidden.unknown.data1, which points at a local of SavePngFile, so the stream must not
 * outlive that call.
 */
#include "platform/backend/sdl/PngFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/PathText.h"

#include <SDL_image.h>

#include <vector>

namespace engine {

namespace {

// An SDL stream that appends everything written to it to a byte vector.
size_t AppendToVector(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(stream->hidden.unknown.data1);
    const auto* from = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), from, from + size * count);
    // SDL counts a write in items, not bytes; a smaller number than it asked for would mean a
    // failed write.
    return count;
}

Sint64 SizeOfVector(SDL_RWops* stream) {
    return static_cast<Sint64>(
        static_cast<std::vector<unsigned char>*>(stream->hidden.unknown.data1)->size());
}

// SDL takes -1 as a failed seek: the bytes can only be appended in order.
Sint64 NoSeek(SDL_RWops* /*stream*/, Sint64 /*offset*/, int /*whence*/) {
    return -1;
}

size_t NoRead(SDL_RWops* /*stream*/, void* /*data*/, size_t /*size*/, size_t /*count*/) {
    return 0;
}

// Frees only the stream itself; the vector belongs to SavePngFile, which still needs it after the
// close.
int CloseStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

bool SavePngFile(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    if (const auto problem = PathTextProblem(file.string())) {
        error = *problem;
        return false;
    }
    std::vector<unsigned char> bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = SizeOfVector;
    stream->seek = NoSeek;
    stream->read = NoRead;
    stream->write = AppendToVector;
    stream->close = CloseStream;
    stream->hidden.unknown.data1 = &bytes;
    // The stream is closed (freed) by the call.
    if (IMG_SavePNG_RW(surface, stream, 1) != 0 || bytes.empty()) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return false;
    }
    const auto failure =
        WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            AtomicWriteOptions{.mode = 0644, .syncFolder = false});
    if (failure) {
        error = "cannot write " + file.string() + ": " + failure->message;
        return false;
    }
    return true;
}

}  // namespace engine
