#include "formats/InputFile.h"

#include "formats/Text.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace formats {
namespace {

InputText problem(std::string text) {
    return {{}, std::move(text), {}};
}

// Why the file cannot be read, in the user's language.
InputText translatedProblem(const char* text) {
    return problem(QCoreApplication::translate("formats::InputFile", text).toStdString());
}

// Whether bytes look like text: no NUL, and hardly any other control characters.
bool looksLikeText(std::string_view bytes) {
    std::size_t controls = 0;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return false;
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f')
            ++controls;
    }
    return controls * 100 <= bytes.size(); // a stray control character here and there is still text
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() / 2));
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += QChar(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return text.toStdString();
}

// Which UTF-16 a file without a byte order mark is written in, judged by its zero bytes: in text that is
// mostly ASCII, the high byte of nearly every unit is zero and the low byte hardly ever.
enum class Utf16Guess { None, LittleEndian, BigEndian };

Utf16Guess utf16WithoutMark(std::string_view bytes) {
    constexpr std::size_t kLooked = 512;
    const std::size_t units = std::min(bytes.size(), kLooked) / 2;
    if (units < 4)
        return Utf16Guess::None;
    std::size_t zeroFirst = 0;
    std::size_t zeroSecond = 0;
    for (std::size_t u = 0; u < units; ++u) {
        zeroFirst += bytes[2 * u] == '\0';
        zeroSecond += bytes[2 * u + 1] == '\0';
    }
    const auto most = [units](std::size_t count) { return count * 10 >= units * 7; };
    const auto few = [units](std::size_t count) { return count * 10 <= units; };
    if (most(zeroSecond) && few(zeroFirst))
        return Utf16Guess::LittleEndian;
    if (most(zeroFirst) && few(zeroSecond))
        return Utf16Guess::BigEndian;
    return Utf16Guess::None;
}

} // namespace

InputText readInputFile(const std::filesystem::path& file, const std::stop_token& stop) {
    // The system's own reason when the file cannot be looked at or read: a loop of links, a name that
    // runs through a file, a refused permission.
    const auto cannotRead = [](int systemErrno) {
        return problem(QCoreApplication::translate("formats::InputFile", "it cannot be read (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(systemErrno)))
                           .toStdString());
    };
    const auto tooLarge = [] {
        return problem(QCoreApplication::translate(
                           "formats::InputFile", "it is larger than %1 MiB, too large for a file of entries")
                           .arg(kMaxImportFileSize >> 20)
                           .toStdString());
    };
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return errno == ENOENT
                   ? translatedProblem(QT_TRANSLATE_NOOP("formats::InputFile", "it does not exist"))
                   : cannotRead(errno);
    if (S_ISDIR(info.st_mode))
        return translatedProblem(QT_TRANSLATE_NOOP("formats::InputFile", "it is a folder, not a file"));
    if (!S_ISREG(info.st_mode))
        return translatedProblem(QT_TRANSLATE_NOOP("formats::InputFile", "it is not a regular file"));
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxImportFileSize)
        return tooLarge();
    // Non-blocking, so that a name turned into a FIFO since it was looked at cannot stop the reading.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return cannotRead(errno);
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return translatedProblem(QT_TRANSLATE_NOOP("formats::InputFile", "it is not a regular file"));
    std::string bytes;
    // Room for the whole file at once: growing by doubling would hold it up to three times over.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        // A cancelled import ends within a moment.
        if (stop.stop_requested())
            return problem(kReadingCancelled);
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return cannotRead(errno);
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > kMaxImportFileSize)
            return tooLarge();
    }

    InputText input;
    if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
        const bool bigEndian = bytes[0] == '\xFE';
        input.text = fromUtf16(std::string_view(bytes).substr(2), bigEndian);
        input.notice = "The file was read as UTF-16 text.";
    } else if (const Utf16Guess guess = utf16WithoutMark(bytes); guess != Utf16Guess::None) {
        input.text = fromUtf16(bytes, guess == Utf16Guess::BigEndian);
        input.notice = "The file was read as UTF-16 text.";
    } else {
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        input.text = std::move(bytes);
    }
    if (!looksLikeText(input.text))
        return translatedProblem(QT_TRANSLATE_NOOP("formats::InputFile", "it is a binary file, not text"));
    if (isBlank(input.text))
        return translatedProblem(QT_TRANSLATE_NOOP("formats::InputFile", "it is empty"));
    return input;
}

} // namespace formats
