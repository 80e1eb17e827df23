// The stored preferences: integers and texts by key, kept in prefs.json in the data directory.
// Reads never fail (an absent key gives the default); Save makes every write so far durable by writing a
// temporary file of a unique name in the same directory, syncing it, renaming it over the old file and
// syncing the directory. A damaged file is set aside (prefs.json.bad, then .bad.1, .bad.2...) and the
// store starts empty; a file that cannot be read for a passing reason (permissions, an I/O error) or
// that is a link the game did not make is left alone and not saved over. One run at a time owns the
// folder (an advisory lock on pathguard.lock); another run on the same folder reads it but never saves.
// Each kind of save failure is logged once per run and the game goes on.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Prefs {
public:
    using Logger = std::function<void(const std::string&)>;

    // An empty dataDir keeps everything in memory.
    Prefs(std::filesystem::path dataDir, Logger log);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    Prefs(Prefs&&) = delete;
    Prefs& operator=(Prefs&&) = delete;
    ~Prefs();

    int GetInt(const std::string& key) const { return GetInt(key, 0); }
    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key) const { return GetString(key, ""); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetString(const std::string& key, const std::string& value);
    // True when the values reached the disk (or there is no data directory).
    bool Save();
    // Called after each save that reached the disk: a browser copies the file to its lasting storage.
    void SetSavedListener(std::function<void()> listener) { onSaved_ = std::move(listener); }

    const std::map<std::string, int>& Ints() const { return ints_; }
    const std::map<std::string, std::string>& Strings() const { return strings_; }
    std::filesystem::path FilePath() const;
    // True when another run holds the data folder: this one reads it but does not save.
    bool FolderInUse() const { return folderInUse_; }

    // What the text of a prefs file holds: the values, or (problem not empty) why the whole file is
    // damaged; values of the wrong kind are dropped on their own and named in dropped.
    struct Contents {
        std::map<std::string, int> ints;
        std::map<std::string, std::string> strings;
        std::string problem;
        std::vector<std::string> dropped;
    };
    static Contents Parse(std::string_view text);
    // The text Save writes for these values.
    static std::string Format(const std::map<std::string, int>& ints,
                              const std::map<std::string, std::string>& strings);

private:
    void LockFolder();
    void RemoveStaleTemporaries();
    void LoadFromDisk();
    void SetAside(const std::filesystem::path& file, const std::string& problem);
    bool Fail(const std::string& kind, const std::string& what);

    std::filesystem::path dataDir_;
    Logger log_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
    int lockFd_ = -1;
    bool folderInUse_ = false;
    // Why this run must not replace the file it found, when it must not.
    std::string keepFileReason_;
    std::set<std::string> reportedFailures_;
    std::function<void()> onSaved_;
};

}  // namespace engine
