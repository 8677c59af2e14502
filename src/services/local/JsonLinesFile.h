#pragma once
// An append-only file of JSON lines that cannot grow without bound: once a line would take
// it past maxBytes it is renamed to "<name>.1" (older ones move up to "<name>.<keep>", the
// oldest is deleted) and a fresh file is started.
//
// The file is opened by the first line and kept open (each line is flushed), so that a line
// written in a frame of play neither opens a file nor allocates.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace slowshot {

class JsonLinesFile {
public:
    JsonLinesFile(std::filesystem::path file, uint64_t maxBytes, int keepFiles);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Appends `line` and a newline. False (logged once per run of failures) when it could not write.
    bool Append(std::string_view line);

    const std::filesystem::path& file() const { return file_; }
    /// The i-th rotated file (1 = the most recent).
    std::filesystem::path Rotated(int i) const;

private:
    void Rotate();
    void Close();

    std::filesystem::path file_;
    uint64_t maxBytes_;
    int keepFiles_;
    uint64_t size_ = 0;
    bool failing_ = false;
    std::FILE* out_ = nullptr;
};

} // namespace slowshot
