#include "qt_ports.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace grhw {
namespace {

QWidget *windowFrom(const ParentWindow &parentWindow)
{
    return parentWindow ? parentWindow() : nullptr;
}

} // namespace

void MessageBoxPort::showMessage(const std::string &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok,
                    windowFrom(parentWindow_));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    box.exec();
}

SaveChoice QuestionBoxPort::askToSave(const std::string &question)
{
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    windowFrom(parentWindow_));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(question));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

std::string QtFileDialogPort::openFileName(const std::string &title, const std::string &filter)
{
    return QFileDialog::getOpenFileName(windowFrom(parentWindow_), QString::fromStdString(title),
                                        QString(), qtFileFilter(filter))
        .toStdString();
}

// The command asks for no confirmation before an existing file is replaced.
std::string QtFileDialogPort::saveFileName(const std::string &title, const std::string &filter)
{
    return QFileDialog::getSaveFileName(windowFrom(parentWindow_), QString::fromStdString(title),
                                        QString(), qtFileFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite)
        .toStdString();
}

QString qtFileFilter(std::string_view filter)
{
    const QStringList parts =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (i + 1 < parts.size()) {
            QString patterns = parts[i + 1];
            patterns.replace(u';', u' ');
            // Qt reads the patterns from the description's last parentheses; a description that
            // already shows them is taken as it is, so the dialog does not show them twice.
            const QString shown = QStringLiteral("(%1)").arg(patterns);
            filters.append(parts[i].endsWith(shown) ? parts[i]
                                                    : QStringLiteral("%1 %2").arg(parts[i], shown));
        } else {
            filters.append(parts[i]);
        }
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace grhw
