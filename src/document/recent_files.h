#pragma once

// The levels last opened or saved, newest first: what File > Open Recent offers. A store keeps
// the list between runs (the editor's settings on the desktop); the list is read from it once,
// when made, and written to it at every change, so a crash loses none of it.

#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

namespace grhw {

class RecentFilesStore
{
public:
    virtual ~RecentFilesStore() = default;
    // The paths kept, newest first, as last saved; whatever the store holds, checked by the list.
    virtual std::vector<std::string> load() = 0;
    virtual void save(const std::vector<std::string> &paths) = 0;
};

class RecentFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t kMaxFiles = 10;

    explicit RecentFiles(RecentFilesStore &store, QObject *parent = nullptr);

    // Absolute paths, newest first, each once, at most kMaxFiles.
    const std::vector<std::string> &paths() const { return paths_; }

    // `path` (made absolute) becomes the newest; a path already on the list moves to the top,
    // and the oldest falls off a full list.
    void add(const std::string &path);
    // Takes `path` (made absolute) off the list, where it is.
    void remove(const std::string &path);
    // A file on the list has a new name (both made absolute); it keeps its place.
    void rename(const std::string &from, const std::string &to);

signals:
    void changed();

private:
    void keep(std::vector<std::string> paths);

    RecentFilesStore &store_;
    std::vector<std::string> paths_;
};

} // namespace grhw
