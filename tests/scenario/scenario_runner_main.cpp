// scenario-runner: runs a scenario script against the real editor windows and compares the
// transcript with the script's expected lines (or prints it with --print).

#include "scenario/scenario_runner.h"
#include "scenario/scenario_script.h"
#include "scenario/transcript_diff.h"

#include "ui/look.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kPassed = 0;
constexpr int kMismatch = 1;
constexpr int kScriptError = 2;

struct Options
{
    bool print = false;
    std::string script;
};

// Notes of the platform that say nothing about the script, printed on runs of the offscreen
// platform as root or without a session; everything else Qt reports still goes to stderr.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen platform cannot raise a window or grab the keyboard for an open menu; the
    // menu works all the same.
    const bool note =
        message.contains(QLatin1String("propagateSizeHints")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")) ||
        message == QLatin1String("This plugin does not support raise()") ||
        message == QLatin1String("This plugin does not support grabbing the keyboard");
    if (!note || type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << qFormatLogMessage(type, context, message).toStdString() << "\n";
    }
}

// The offscreen platform unless QT_QPA_PLATFORM names another; offscreen, with the tests' one
// screen of 1920 x 1080 pixels at a scale factor of 1, as every script expects it.
void useOffscreenScreen()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" GRHW_OFFSCREEN_SCREEN);
    for (const char *scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        qunsetenv(scaling);
    }
}

std::optional<Options> parseOptions(int argc, char *argv[])
{
    Options options;
    int next = 1;
    if (next < argc && std::string_view(argv[next]) == "--print") {
        options.print = true;
        ++next;
    }
    if (next + 1 != argc) {
        return std::nullopt;
    }
    options.script = argv[next];
    return options;
}

std::optional<std::string> readScript(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the script in `folder`, the current folder while it runs.
int runScript(const Options &options, const grhw::scenario::Script &script,
              const QTemporaryDir &folder)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // Every editor the script starts keeps its recovery files and settings here, and finds
    // those of the editors before it.
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder.filePath(QStringLiteral(".state"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral(".config"))));
    std::vector<std::string> transcript;
    try {
        grhw::scenario::ScenarioRunner runner;
        transcript = runner.run(script);
    } catch (const grhw::scenario::ScriptFailure &failure) {
        QDir::setCurrent(previous);
        std::cerr << options.script << ":" << failure.line << ": " << failure.why << "\n";
        return kScriptError;
    }
    QDir::setCurrent(previous);

    if (options.print) {
        std::cout << grhw::scenario::printedTranscript(transcript);
        return kPassed;
    }
    const std::string diff = grhw::scenario::unifiedDiff(script.expected, transcript);
    if (!diff.empty()) {
        std::cout << diff;
        return kMismatch;
    }
    return kPassed;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: scenario-runner [--print] FILE.scn\n";
        return kScriptError;
    }
    const std::optional<std::string> content = readScript(options->script);
    if (!content) {
        std::cerr << options->script << ": the script cannot be read\n";
        return kScriptError;
    }
    const grhw::scenario::Script script = grhw::scenario::parseScript(*content);

    // A fresh empty folder for the script, removed afterwards. Every editor the script starts
    // keeps its settings in a folder inside it, never in the user's own: set before Qt starts.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::cerr << options->script << ": no temporary folder can be made to run it in\n";
        return kScriptError;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral(".config"))));

    useOffscreenScreen();
    qInstallMessageHandler(dropPlatformNotes);
    QApplication app(argc, argv);
    grhw::setUpApplicationLook(); // as grhw-editor has it
    return runScript(*options, script, folder);
}
