// The stored preferences: integers and texts by key, kept in prefs.json in the data directory.
// Reads never fail (an absent key gives the default); Save makes every write so far durable by writing a
// temporary file in the same directory, flushing and syncing it, renaming it over the old file and
// syncing the directory. A file that cannot be read is set aside as prefs.json.bad and the store starts
// empty; a directory that cannot be written to is logged once and the game goes on.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

class Prefs {
public:
    using Logger = std::function<void(const std::string&)>;

    // An empty dataDir keeps everything in memory.
    Prefs(std::filesystem::path dataDir, Logger log);

    int GetInt(const std::string& key) const { return GetInt(key, 0); }
    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key) const { return GetString(key, ""); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetString(const std::string& key, const std::string& value);
    // True when the values reached the disk (or there is no data directory).
    bool Save();

    const std::map<std::string, int>& Ints() const { return ints_; }
    const std::map<std::string, std::string>& Strings() const { return strings_; }
    std::filesystem::path FilePath() const;

private:
    void LoadFromDisk();

    std::filesystem::path dataDir_;
    Logger log_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
    bool reportedWriteFailure_ = false;
};

}  // namespace engine
