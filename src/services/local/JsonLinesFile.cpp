/*
 * Appends lines while counting the file's bytes in memory, so the limit is checked without asking
 * the disk; rotating or failing to write closes the handle, and the next Append opens it again.
 */
#include "services/local/JsonLinesFile.h"

#include "engine/core/Log.h"

namespace slowshot {

JsonLinesFile::JsonLinesFile(std::filesystem::path file, uint64_t maxBytes, int keepFiles)
    : file_(std::move(file)), maxBytes_(maxBytes), keepFiles_(keepFiles) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Bytes left by an earlier run count towards the limit; a missing file counts as 0.
    const auto existing = std::filesystem::file_size(file_, ec);
    size_ = ec ? 0 : existing;
}

JsonLinesFile::~JsonLinesFile() { Close(); }

void JsonLinesFile::Close() {
    if (out_) std::fclose(out_);
    out_ = nullptr;
}

std::filesystem::path JsonLinesFile::Rotated(int i) const {
    std::filesystem::path p = file_;
    p += "." + std::to_string(i);
    return p;
}

void JsonLinesFile::Rotate() {
    Close(); // the next line opens the fresh file
    std::error_code ec;
    if (keepFiles_ <= 0) {
        std::filesystem::remove(file_, ec);
    } else {
        std::filesystem::remove(Rotated(keepFiles_), ec);
        // Highest number first, so no rename lands on a file still to be moved: with three kept,
        // .2 becomes .3, then .1 becomes .2.
        for (int i = keepFiles_ - 1; i >= 1; --i)
            if (std::filesystem::exists(Rotated(i), ec)) std::filesystem::rename(Rotated(i), Rotated(i + 1), ec);
        std::filesystem::rename(file_, Rotated(1), ec);
    }
    size_ = 0;
}

bool JsonLinesFile::Append(std::string_view line) {
    const uint64_t bytes = line.size() + 1;
    // An empty file takes a line of whatever length, since rotating would not make it fit. With a
    // limit of 100 and 60 bytes written, 39 characters and the newline still fit; 40 rotate.
    if (size_ > 0 && size_ + bytes > maxBytes_) Rotate();
    if (!out_) out_ = std::fopen(file_.c_str(), "ab");
    bool written = out_ && std::fwrite(line.data(), 1, line.size(), out_) == line.size() &&
                   std::fputc('\n', out_) != EOF && std::fflush(out_) == 0;
    if (!written) {
        Close(); // opened again by the next line, in case the folder came back
        if (!failing_) engine::Log::Error("Cannot write " + file_.string() + "; its lines are lost until it works again");
        failing_ = true;
        return false;
    }
    failing_ = false;
    size_ += bytes;
    return true;
}

} // namespace slowshot
