#include "level_file_storage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace grhw {
namespace {

FileError errorOf(const QFileDevice &file)
{
    return FileError{file.errorString().toStdString()};
}

bool writeAll(QFileDevice &file, std::string_view bytes)
{
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

std::optional<FileError> writeInPlace(const QString &name, std::string_view bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return errorOf(file);
    }
    // The write may only fill Qt's buffer; the device's refusal shows at the flush.
    if (!writeAll(file, bytes) || !file.flush()) {
        FileError error = errorOf(file);
        file.close();
        return error;
    }
    file.close();
    return std::nullopt;
}

std::optional<FileError> writeByRenaming(const QString &name, std::string_view bytes)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return errorOf(file);
    }
    if (!writeAll(file, bytes)) {
        FileError error = errorOf(file);
        file.cancelWriting(); // removes the temporary file
        return error;
    }
    if (!file.commit()) { // a failed commit removes the temporary file too
        return errorOf(file);
    }
    return std::nullopt;
}

} // namespace

std::optional<FileError> saveFileBytes(const std::string &path, std::string_view bytes)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo target(name); // follows symbolic links
    if (target.exists() && !target.isFile() && !target.isDir()) {
        return writeInPlace(name, bytes);
    }
    return writeByRenaming(name, bytes);
}

FileBytes readFileBytes(const std::string &path)
{
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, errorOf(file)};
    }
    const QByteArray content = file.read(static_cast<qint64>(kMaxLevelFileBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        return {{}, errorOf(file)};
    }
    if (static_cast<std::size_t>(content.size()) > kMaxLevelFileBytes) {
        return {{}, FileError{"it is larger than 1 MiB, far more than any level file holds"}};
    }
    return {content.toStdString(), std::nullopt};
}

} // namespace grhw
