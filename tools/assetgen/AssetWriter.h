// Where the generated files go: <root>/art/<name>.png and <root>/sounds/<name>.wav.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

// Saves named pictures and sounds under one root. Since picture and sound return nothing, the
// outcome is read from ready, which starts false, and from the written count and the failures
// list.
class AssetWriter {
public:
    explicit AssetWriter(std::string root);

    bool ready() const { return ready_; }
    void picture(const std::string& name, const Canvas& canvas);
    void sound(const std::string& name, const std::vector<float>& samples);

    int written() const { return written_; }
    const std::vector<std::string>& failures() const { return failures_; }

private:
    std::string root_;
    bool ready_ = false;
    int written_ = 0;
    std::vector<std::string> failures_;
};
