/*
 * Keeps the map's grid options in the user's own settings: one function opens the store, one reads
 * the options and one writes them. Both directions share the three keys, and each value that is
 * absent or unusable is replaced by its default on its own.
 */
#include "app/grid_settings.h"

#include <QSettings>

namespace grhw {
namespace {

constexpr const char *kShownKey = "Grid/shown";
constexpr const char *kSnapKey = "Grid/snap";
constexpr const char *kSizeKey = "Grid/size";

// "true" or "false" as written; anything else (a hand-edited file) is the default.
bool readFlag(const QSettings &settings, const char *key, bool fallback)
{
    // An absent key gives an empty string, which ends at the fallback.
    const QString text = settings.value(QLatin1String(key)).toString();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return fallback;
}

} // namespace

std::unique_ptr<QSettings> openEditorSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("grhw-editor"),
                                       QStringLiteral("grhw-editor"));
}

GridOptions readGridOptions(const QSettings &settings)
{
    const GridOptions defaults;
    GridOptions grid;
    grid.shown = readFlag(settings, kShownKey, defaults.shown);
    grid.snap = readFlag(settings, kSnapKey, defaults.snap);
    bool isNumber = false;
    const int size = settings.value(QLatin1String(kSizeKey)).toString().toInt(&isNumber);
    // Text such as "abc" leaves isNumber false; a number must also pass isGridSize().
    grid.size = isNumber && isGridSize(size) ? size : defaults.size;
    return grid;
}

void writeGridOptions(QSettings &settings, const GridOptions &grid)
{
    settings.setValue(QLatin1String(kShownKey), grid.shown);
    settings.setValue(QLatin1String(kSnapKey), grid.snap);
    settings.setValue(QLatin1String(kSizeKey), grid.size);
    // Writes the values out now instead of at some later moment.
    settings.sync();
}

} // namespace grhw
