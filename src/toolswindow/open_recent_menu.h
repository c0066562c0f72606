#pragma once

// File > Open Recent: the levels last opened or saved, newest first, each item numbered 1 to
// 10 (its access key) and running Open on its file; a file that is gone is reported and taken
// off the list. The submenu is disabled while the list is empty.

#include <QObject>

#include <vector>

class QAction;
class QMenu;

namespace grhw {

class LevelDocument;
class RecentFiles;

class OpenRecentMenu : public QObject
{
    Q_OBJECT

public:
    // Adds the submenu at the end of `fileMenu`.
    OpenRecentMenu(QMenu *fileMenu, LevelDocument &document, RecentFiles &recentFiles);

private:
    void showList();
    void openItem(std::size_t index);

    LevelDocument &document_;
    RecentFiles &recentFiles_;
    QMenu *menu_ = nullptr;
    // One item for each place of the list, made once: an item is never deleted, not even by
    // the Open it runs, which changes the list; the places past the list's end are hidden.
    std::vector<QAction *> items_;
};

} // namespace grhw
