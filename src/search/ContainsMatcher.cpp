#include "search/ContainsMatcher.h"

#include <algorithm>
#include <array>

namespace search {
namespace {

constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return table;
}
constexpr auto kLower = makeLowerTable();

bool isAscii(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether the ASCII-lowered text holds the already lowered needle.
bool containsLowered(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size())
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const auto* want = reinterpret_cast<const unsigned char*>(needle.data());
    const std::size_t last = text.size() - needle.size();
    const unsigned char first = want[0];
    for (std::size_t start = 0; start <= last; ++start) {
        if (kLower[data[start]] != first)
            continue;
        std::size_t i = 1;
        while (i < needle.size() && kLower[data[start + i]] == want[i])
            ++i;
        if (i == needle.size())
            return true;
    }
    return false;
}

} // namespace

ContainsMatcher::ContainsMatcher(const QString& phrase) : foldedPhrase_(phrase.toCaseFolded()) {
    const QByteArray utf8 = foldedPhrase_.toUtf8();
    asciiPhrase_.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    phraseIsAscii_ = isAscii(asciiPhrase_);
}

bool ContainsMatcher::matches(std::string_view utf8Text) const {
    if (foldedPhrase_.isEmpty())
        return true;
    if (phraseIsAscii_) {
        if (containsLowered(utf8Text, asciiPhrase_))
            return true;
        // Characters such as the Kelvin sign fold to ASCII letters, so non-ASCII text needs folding.
        return !isAscii(utf8Text) && foldedMatch(utf8Text);
    }
    // A folded ASCII text holds no character outside ASCII, so it cannot hold this phrase.
    return !isAscii(utf8Text) && foldedMatch(utf8Text);
}

bool ContainsMatcher::foldedMatch(std::string_view utf8Text) const {
    const QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
    return text.toCaseFolded().contains(foldedPhrase_);
}

} // namespace search
