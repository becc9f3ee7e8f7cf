/*
 * Reads a whole file into memory as text for an import, or returns the reason it cannot. Checks on
 * the path and size come first, then the reading in chunks, then the decoding, and last the checks
 * on the decoded text. Each refusal returns at once, with a problem and no text.
 */
#include "exchange/InputFile.h"

#include "exchange/Text.h"

#include <QString>
#include <fstream>
#include <iterator>
#include <vector>

namespace exchange {
namespace {

InputText problem(std::string text) {
    return {{}, std::move(text), {}};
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
    // At most one control character in a hundred bytes: 250 bytes may hold 2 (200 <= 250) but not
    // 3. Empty text passes here and is refused later as blank.
    return controls * 100 <= bytes.size(); // a stray control character here and there is still text
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() / 2));
    // Takes whole pairs only, so an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += QChar(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return text.toStdString();
}

} // namespace

InputText readInputFile(const std::filesystem::path& file, const std::stop_token& stop) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(file, error))
        return problem("it does not exist");
    if (fs::is_directory(file, error))
        return problem("it is a folder, not a file");
    if (!fs::is_regular_file(file, error))
        return problem("it is not a regular file");
    const auto size = fs::file_size(file, error);
    if (error)
        return problem("it cannot be read (" + error.message() + ")");
    if (size > kMaxImportFileSize)
        return problem("it is larger than 64 MiB, too large for a file of entries");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return problem("it cannot be read (permission denied or not readable)");
    // In chunks, so a cancelled import ends within a moment.
    constexpr std::size_t kChunk = 1u << 20;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    std::vector<char> chunk(kChunk);
    // The size is tested again here because the file can grow after file_size() was asked; memory
    // then passes the limit by one chunk at most.
    while (in && bytes.size() <= kMaxImportFileSize) {
        if (stop.stop_requested())
            return problem(kReadingCancelled);
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually comes up short and sets the fail bit, yet its bytes count; hence
        // gcount(), and hence only bad() is an error below.
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return problem("it cannot be read");
    if (bytes.size() > kMaxImportFileSize)
        return problem("it is larger than 64 MiB, too large for a file of entries");

    InputText input;
    if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
        const bool bigEndian = bytes[0] == '\xFE';
        input.text = fromUtf16(std::string_view(bytes).substr(2), bigEndian);
        input.notice = "The file was read as UTF-16 text.";
    } else {
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        input.text = std::move(bytes);
    }
    // Must follow the decoding: plain Latin letters in UTF-16 have a zero byte each and would look
    // binary.
    if (!looksLikeText(input.text))
        return problem("it is a binary file, not text");
    if (isBlank(input.text))
        return problem("it is empty");
    return input;
}

} // namespace exchange
