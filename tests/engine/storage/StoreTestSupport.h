#pragma once
// Helpers shared by the store tests: a private temporary directory and an
// independent integrity check that does not go through the store.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/TempDirectory.h"


/// "ok" when SQLite's full integrity check passes, else its report (or the open error).
inline std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string e = sqlite3_errmsg(db);
        sqlite3_close(db);
        return "cannot open: " + e;
    }
    std::string report;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            auto& r = *static_cast<std::string*>(out);
            if (!r.empty()) r += "\n";
            r += values[0] ? values[0] : "";
            return 0;
        },
        &report, nullptr);
    sqlite3_close(db);
    return report;
}
