/*
 * Keeps a short list of paths in step with its store. What is loaded, added or renamed passes
 * through checkedList(), and each edit is made on a copy that is handed to keep(). Only a list
 * that differs from the current one is saved and then announced.
 */
#include "document/recent_files.h"

#include "files/absolute_path.h"

#include <algorithm>
#include <utility>

namespace grhw {
namespace {

// Each path once, where it first stands; no empty or relative ones (a store edited by hand may
// hold any text); at most the list's length.
std::vector<std::string> checkedList(const std::vector<std::string> &paths)
{
    std::vector<std::string> checked;
    for (const std::string &path : paths) {
        if (checked.size() == RecentFiles::kMaxFiles) {
            break;
        }
        const bool usable = !path.empty() && path.front() == '/';
        if (usable && std::find(checked.begin(), checked.end(), path) == checked.end()) {
            checked.push_back(path);
        }
    }
    return checked;
}

} // namespace

RecentFiles::RecentFiles(RecentFilesStore &store, QObject *parent)
    : QObject(parent), store_(store), paths_(checkedList(store.load()))
{
}

void RecentFiles::add(const std::string &path)
{
    std::vector<std::string> paths{absolutePath(path)};
    // The old entries follow the new path, so checkedList() meets it first at the top and drops
    // its later copy: adding /b to /a, /b gives /b, /a, /b and then /b, /a.
    paths.insert(paths.end(), paths_.begin(), paths_.end());
    keep(checkedList(paths));
}

void RecentFiles::remove(const std::string &path)
{
    std::vector<std::string> paths = paths_;
    paths.erase(std::remove(paths.begin(), paths.end(), absolutePath(path)), paths.end());
    keep(std::move(paths));
}

void RecentFiles::rename(const std::string &from, const std::string &to)
{
    std::vector<std::string> paths = paths_;
    std::replace(paths.begin(), paths.end(), absolutePath(from), absolutePath(to));
    // Where `to` was already listed, the replacement leaves it there twice; checkedList() keeps
    // the earlier place.
    keep(checkedList(paths));
}

void RecentFiles::keep(std::vector<std::string> paths)
{
    if (paths == paths_) {
        return;
    }
    paths_ = std::move(paths);
    store_.save(paths_);
    emit changed();
}

} // namespace grhw
