/*
 * Keeps the recent files' paths as one string list under a single QSettings key. Saving replaces
 * the whole list, and loading gives it back in the same order.
 */
#include "app/settings_recent_files.h"

#include <QSettings>
#include <QStringList>

namespace grhw {
namespace {

constexpr const char *kRecentFilesKey = "RecentFiles/paths";

} // namespace

SettingsRecentFilesStore::SettingsRecentFilesStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("grhw-editor"),
                                            QStringLiteral("grhw-editor")))
{
}

SettingsRecentFilesStore::SettingsRecentFilesStore(const QString &settingsFile)
    : settings_(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat))
{
}

// Defined here, where QSettings is a complete type: the header only declares it, and the
// unique_ptr needs the whole class to delete it.
SettingsRecentFilesStore::~SettingsRecentFilesStore() = default;

std::vector<std::string> SettingsRecentFilesStore::load()
{
    std::vector<std::string> paths;
    // A missing key gives an invalid QVariant, whose string list is empty, so a first start has no
    // paths.
    for (const QString &path : settings_->value(QLatin1String(kRecentFilesKey)).toStringList()) {
        paths.push_back(path.toStdString());
    }
    return paths;
}

// Written at once: another editor started later reads the list as it stands.
void SettingsRecentFilesStore::save(const std::vector<std::string> &paths)
{
    QStringList list;
    for (const std::string &path : paths) {
        list.push_back(QString::fromStdString(path));
    }
    settings_->setValue(QLatin1String(kRecentFilesKey), list);
    settings_->sync();
}

QString SettingsRecentFilesStore::settingsFile() const
{
    return settings_->fileName();
}

} // namespace grhw
