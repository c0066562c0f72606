#include "toolswindow/single_line_validator.h"

#include <algorithm>

namespace grhw {
namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

QValidator::State SingleLineValidator::validate(QString &input, int &pos) const
{
    const auto found = std::find_if(input.cbegin(), input.cend(), isLineBreak);
    if (found == input.cend()) {
        return Acceptable;
    }
    // The break came with the edit that ends at the cursor: drop from it up to the cursor.
    const auto lineBreak = static_cast<int>(found - input.cbegin());
    if (pos > lineBreak) {
        input.remove(lineBreak, pos - lineBreak);
        pos = lineBreak;
    }
    // A break after the cursor did not come from this edit; only the break itself goes.
    input.removeIf(isLineBreak);
    return Acceptable;
}

} // namespace grhw
