#include "app/display_failure.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace grhw {
namespace {

struct HeldNote
{
    QtMsgType type;
    std::string category;
    QString message;
};

// A message handler is a plain function: what it needs lives here, for the guard's lifetime,
// which is that of QApplication's constructor in main.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldNote> heldNotes;

bool isPlatformNote(const QMessageLogContext &context)
{
    return context.category != nullptr && std::string(context.category).starts_with("qt.qpa");
}

QString failureReason(const QString &fatalMessage)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    // The platform says what failed first ("could not connect to display :99"); Qt's closing
    // words only say that no platform started.
    for (const HeldNote &note : heldNotes) {
        if (!note.message.trimmed().isEmpty()) {
            return note.message.trimmed();
        }
    }
    return fatalMessage.section(u'\n', 0, 0).trimmed();
}

void holdPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        const std::string line =
            "grhw-editor: cannot open the display: " + failureReason(message).toStdString() + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (isPlatformNote(context)) {
        heldNotes.push_back({type, context.category, message});
        return;
    }
    previousHandler(type, context, message);
}

} // namespace

DisplayFailureGuard::DisplayFailureGuard()
{
    heldNotes.clear();
    previousHandler = qInstallMessageHandler(holdPlatformNotes);
}

DisplayFailureGuard::~DisplayFailureGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldNote &note : heldNotes) {
        const QMessageLogContext context(nullptr, 0, nullptr, note.category.c_str());
        previousHandler(note.type, context, note.message);
    }
    heldNotes.clear();
}

} // namespace grhw
