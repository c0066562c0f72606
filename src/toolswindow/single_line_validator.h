#pragma once

#include <QValidator>

namespace grhw {

// Keeps a field box to one line, as a level file line holds it: of a text pasted with line
// breaks (a spreadsheet cell comes with a CR LF at its end) only the part before the first break
// is inserted, and the text after the cursor stays as it was.
class SingleLineValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

} // namespace grhw
