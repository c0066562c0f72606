#include "recovery/recovery_file.h"

#include <charconv>

namespace grhw {
namespace {

// After the header, each value on its own: a number is its digits and a line end; a text is its
// length, a line end, its bytes and a line end, so that it may hold any byte.
//   written <ms>\n
//   file <length>\n<path>\n       or   file none\n
//   player placed\n               or   player not placed\n
//   entries <count>\n
//   <length>\n<text>\n            five for each entry
//   end\n

void putText(std::string &bytes, std::string_view text)
{
    bytes += std::to_string(text.size());
    bytes += '\n';
    bytes += text;
    bytes += '\n';
}

// Reads the recovery file's values in order; the first value it cannot read stops it with the
// reason.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool literal(std::string_view expected)
    {
        if (bytes_.substr(at_, expected.size()) != expected) {
            return fail("\"" + std::string(expected.substr(0, expected.find('\n'))) +
                        "\" is missing");
        }
        at_ += expected.size();
        return true;
    }

    std::optional<std::uint64_t> number(std::string_view what)
    {
        const std::size_t end = bytes_.find('\n', at_);
        std::uint64_t value = 0;
        if (end == std::string_view::npos || end == at_ || bytes_[at_] == '-') {
            fail("the " + std::string(what) + " is cut short or missing");
            return std::nullopt;
        }
        const auto [stop, error] = std::from_chars(bytes_.data() + at_, bytes_.data() + end, value);
        if (error != std::errc{} || stop != bytes_.data() + end) {
            fail("the " + std::string(what) + " is not a number");
            return std::nullopt;
        }
        at_ = end + 1;
        return value;
    }

    std::optional<std::string> text(std::string_view what)
    {
        const std::optional<std::uint64_t> length = number(std::string(what) + "'s length");
        if (!length) {
            return std::nullopt;
        }
        // Its bytes and a line end must fit in what is left, compared so that no length overflows.
        if (*length >= bytes_.size() - at_) {
            fail("the " + std::string(what) + " is cut short");
            return std::nullopt;
        }
        std::string value(bytes_.substr(at_, *length));
        at_ += *length;
        if (bytes_[at_++] != '\n') {
            fail("the " + std::string(what) + " is longer than its length says");
            return std::nullopt;
        }
        return value;
    }

    bool atEnd() const { return at_ == bytes_.size(); }
    std::size_t left() const { return bytes_.size() - at_; }
    const std::string &reason() const { return reason_; }

    bool fail(std::string reason)
    {
        if (reason_.empty()) {
            reason_ = std::move(reason);
        }
        return false;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string reason_;
};

} // namespace

std::string recoveryFileBytes(const RecoveredLevel &level)
{
    std::size_t size = kRecoveryFileHeader.size() + 64;
    for (const FieldTexts &entry : level.entries) {
        for (const std::string &text : entry) {
            size += text.size() + 8;
        }
    }
    std::string bytes;
    bytes.reserve(size);
    bytes += kRecoveryFileHeader;
    bytes += "written " + std::to_string(level.writtenAtMs) + "\n";
    if (level.levelPath) {
        bytes += "file ";
        putText(bytes, *level.levelPath);
    } else {
        bytes += "file none\n";
    }
    bytes += level.playerPlaced ? "player placed\n" : "player not placed\n";
    bytes += "entries " + std::to_string(level.entries.size()) + "\n";
    for (const FieldTexts &entry : level.entries) {
        for (const std::string &text : entry) {
            putText(bytes, text);
        }
    }
    bytes += "end\n";
    return bytes;
}

std::variant<RecoveredLevel, RecoveryFileRefusal> readRecoveryFileBytes(std::string_view bytes)
{
    constexpr std::string_view kMagic = "grhw-editor recovery file ";
    if (!bytes.starts_with(kMagic)) {
        return RecoveryFileRefusal{"it is not a recovery file of this editor"};
    }
    if (!bytes.starts_with(kRecoveryFileHeader)) {
        const std::string_view version =
            bytes.substr(kMagic.size(), bytes.find('\n') - kMagic.size());
        return RecoveryFileRefusal{"it is of version " + std::string(version) +
                                   ", which this editor cannot read"};
    }
    Reader reader(bytes);
    RecoveredLevel level;
    reader.literal(kRecoveryFileHeader);
    const auto readLevel = [&]() -> bool {
        if (!reader.literal("written ")) {
            return false;
        }
        const std::optional<std::uint64_t> written = reader.number("time of writing");
        if (!written || !reader.literal("file ")) {
            return false;
        }
        if (bytes.substr(bytes.size() - reader.left(), 5) == "none\n") {
            reader.literal("none\n");
        } else if (std::optional<std::string> path = reader.text("level's file path")) {
            level.levelPath = std::move(*path);
        } else {
            return false;
        }
        if (bytes.substr(bytes.size() - reader.left()).starts_with("player not placed\n")) {
            reader.literal("player not placed\n");
            level.playerPlaced = false;
        } else if (!reader.literal("player placed\n")) {
            return false;
        }
        if (!reader.literal("entries ")) {
            return false;
        }
        const std::optional<std::uint64_t> count = reader.number("entry count");
        if (!count) {
            return false;
        }
        // Each entry takes ten bytes at least: a count the file cannot hold is refused before
        // room is made for it.
        if (*count > reader.left() / 10) {
            return reader.fail("it holds fewer entries than it says");
        }
        level.writtenAtMs = static_cast<std::int64_t>(*written);
        level.entries.resize(*count);
        for (std::uint64_t entry = 0; entry < *count; ++entry) {
            for (std::string &field : level.entries[entry]) {
                std::optional<std::string> text = reader.text("text");
                if (!text) {
                    return false;
                }
                field = std::move(*text);
            }
        }
        if (!reader.literal("end\n")) {
            return false;
        }
        return reader.atEnd() || reader.fail("it goes on after its end");
    };
    if (!readLevel()) {
        return RecoveryFileRefusal{reader.reason()};
    }
    return level;
}

} // namespace grhw
