/*
 * Fills a fixed set of menu items from the RecentFiles list and opens the chosen file through
 * LevelDocument. The constructor makes the items once, and showList() rewrites their captions and
 * visibility whenever the list signals a change. An item knows only its position, so openItem()
 * looks the path up at the moment of the click.
 */
#include "toolswindow/open_recent_menu.h"

#include "ui/menu_items.h"
#include "ui/widget_contract.h"

#include "document/level_document.h"
#include "document/recent_files.h"

#include <QAction>
#include <QMenu>

#include <string>

namespace grhw {

OpenRecentMenu::OpenRecentMenu(QMenu *fileMenu, LevelDocument &document, RecentFiles &recentFiles)
    : QObject(fileMenu), document_(document), recentFiles_(recentFiles)
{
    menu_ = addSubmenu(fileMenu, kOpenRecentMenuName, "Open Recent", 'R');
    for (std::size_t i = 0; i < RecentFiles::kMaxFiles; ++i) {
        const int number = static_cast<int>(i) + 1;
        QAction *item = menu_->addAction(QString());
        item->setObjectName(recentFileItemName(number));
        connect(item, &QAction::triggered, this, [this, i] { openItem(i); });
        items_.push_back(item);
    }
    showList();
    connect(&recentFiles_, &RecentFiles::changed, this, &OpenRecentMenu::showList);
}

// "1 /home/me/levels/001.txt" to "10 ...": the number's last digit is the access key.
void OpenRecentMenu::showList()
{
    // With three paths, items 0 to 2 show the numbers 1 to 3 and the rest are hidden. The tenth
    // item's access key is 0.
    const std::vector<std::string> &paths = recentFiles_.paths();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        QAction *item = items_[i];
        const bool used = i < paths.size();
        item->setVisible(used);
        if (used) {
            const QString number = QString::number(i + 1);
            setMenuItemCaption(item, number + u' ' + QString::fromStdString(paths[i]),
                               number.back());
        }
    }
    menu_->menuAction()->setEnabled(!paths.empty());
}

void OpenRecentMenu::openItem(std::size_t index)
{
    const std::vector<std::string> &paths = recentFiles_.paths();
    if (index >= paths.size()) {
        return;
    }
    const std::string path = paths[index]; // the list changes as it opens
    // Only a missing file is taken off here; any other result leaves the list alone.
    if (document_.openRecentFile(path) == RecentOpenResult::FileGone) {
        recentFiles_.remove(path);
    }
}

} // namespace grhw
