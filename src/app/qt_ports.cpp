/*
 * Carries the editor's messages, questions and file dialogs to Qt. Text comes in as std::string,
 * becomes a QString for the box or dialog, and the user's choice goes back as an Answer or a path.
 * Each box or dialog is modal to the call, which returns once it is closed, and each call asks for
 * its parent window anew through windowFrom. The two file-name dialogs turn the command's filter
 * into Qt's form with qtFileFilter first.
 */
#include "app/qt_ports.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace grhw {
namespace {

// An empty std::function throws std::bad_function_call when called, so a port that was never given
// a parent function gets nullptr here instead.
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

// Save, Discard and Cancel are Qt's own buttons, so the desktop's order and icons apply; the
// others are buttons of the editor's own, in the order given.
Answer QuestionBoxPort::ask(const std::string &question, const std::vector<Answer> &answers)
{
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::NoButton,
                    windowFrom(parentWindow_));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(question));
    // Filled in the order of `answers`: the first becomes the default button, and after exec the
    // clicked button is looked up here to find its answer.
    std::vector<std::pair<QAbstractButton *, Answer>> buttons;
    for (const Answer answer : answers) {
        QAbstractButton *button = nullptr;
        switch (answer) {
        case Answer::Save:
            button = box.addButton(QMessageBox::Save);
            break;
        case Answer::Discard:
            button = box.addButton(QMessageBox::Discard);
            break;
        case Answer::Cancel:
            button = box.addButton(QMessageBox::Cancel);
            break;
        default:
            button = box.addButton(QString::fromLatin1(answerCaption(answer)),
                                   answer == keepingAnswer(answers) ? QMessageBox::RejectRole
                                                                    : QMessageBox::AcceptRole);
            break;
        }
        buttons.emplace_back(button, answer);
        // Escape, and closing the box by its window frame, then count as this button.
        if (answer == keepingAnswer(answers)) {
            box.setEscapeButton(button);
        }
    }
    if (!buttons.empty()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.front().first));
    }
    box.exec();
    for (const auto &[button, answer] : buttons) {
        if (box.clickedButton() == button) {
            return answer;
        }
    }
    // No button of the list was clicked, so the answer is the one Escape stands for.
    return keepingAnswer(answers);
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

std::string QtFileDialogPort::folderName(const std::string &title)
{
    return QFileDialog::getExistingDirectory(windowFrom(parentWindow_),
                                             QString::fromStdString(title))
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
            // Within one filter Qt's form separates patterns by blanks; ";;" stands between whole
            // filters.
            patterns.replace(u';', u' ');
            // Qt reads the patterns from the description's last parentheses; a description that
            // already shows them is taken as it is, so the dialog does not show them twice.
            const QString shown = QStringLiteral("(%1)").arg(patterns);
            // "Text Files (*.txt)" with "*.txt" stays as it is, while "Text Files" becomes "Text
            // Files (*.txt)". One arg call fills both places, so a "%2" inside a description is
            // not filled in turn.
            filters.append(parts[i].endsWith(shown) ? parts[i]
                                                    : QStringLiteral("%1 %2").arg(parts[i], shown));
        } else {
            filters.append(parts[i]);
        }
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace grhw
