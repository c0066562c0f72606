#pragma once

// The list of recent files in the editor's settings: grhw-editor/grhw-editor.conf in the user's
// configuration folder ($XDG_CONFIG_HOME, or ~/.config), under RecentFiles/paths.

#include "document/recent_files.h"

#include <QString>

#include <memory>

class QSettings;

namespace grhw {

class SettingsRecentFilesStore : public RecentFilesStore
{
public:
    SettingsRecentFilesStore(); // the editor's own settings
    // A settings file of the caller's choosing.
    explicit SettingsRecentFilesStore(const QString &settingsFile);
    ~SettingsRecentFilesStore() override;

    std::vector<std::string> load() override;
    void save(const std::vector<std::string> &paths) override;

    QString settingsFile() const;

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace grhw
