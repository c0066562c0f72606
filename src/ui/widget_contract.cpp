/*
 * Composes the widget object names that carry a number, each by filling it into a fixed pattern.
 */
#include "ui/widget_contract.h"

#include <algorithm>

namespace grhw {

QString fieldBoxName(Field field, int entry)
{
    return QStringLiteral("%1_%2").arg(QString::fromLatin1(fieldName(field))).arg(entry);
}

QString gridSizeMenuItemName(int size)
{
    return QStringLiteral("Grid_Size_%1").arg(size);
}

QString optionName(ObjectType option)
{
    const auto found = std::find(kPaletteTypes.begin(), kPaletteTypes.end(), option);
    // Gunner is at offset 1 in kPaletteTypes, which gives Option2; the option must be one of that
    // array's types.
    return QStringLiteral("Option%1").arg(found - kPaletteTypes.begin() + 1);
}

QString recentFileItemName(int number)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(kOpenRecentMenuName)).arg(number);
}

QString pictureName(int number)
{
    return QStringLiteral("Image%1").arg(number);
}

} // namespace grhw
