/*
 * Scans byte by byte and returns on the first problem, giving its zero-based position.
 */
#include "platform/core/PathText.h"

namespace engine {

std::optional<std::string> PathTextProblem(std::string_view path) {
    if (path.empty()) {
        return "the path is empty";
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Unsigned, so that UTF-8 bytes of 0x80 and above don't turn negative and count as control
        // characters.
        const auto byte = static_cast<unsigned char>(path[i]);
        if (byte == 0) {
            return "the path holds a NUL byte at " + std::to_string(i);
        }
        if (byte < 0x20 || byte == 0x7F) {
            return "the path holds a control character at " + std::to_string(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
