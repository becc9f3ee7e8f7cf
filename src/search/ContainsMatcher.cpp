#include "search/ContainsMatcher.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace search {
namespace {

constexpr std::array<unsigned char, 256> makeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return table;
}
constexpr auto kLower = makeLowerTable();

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t load8(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

bool hasNonAscii(std::string_view text) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
        seen |= load8(data + i);
    for (; i < size; ++i)
        seen |= data[i];
    return (seen & kHighBits) != 0;
}

enum class AsciiSearch { Found, NotFoundAsciiText, NotFoundOtherText };

// Looks for the lowered ASCII needle in the text with ASCII letters compared without case, and notes on
// the way whether the text holds any byte outside ASCII; every byte is read once. Eight bytes at a time:
// the bytes that can start the needle are found with the zero-byte test on the word XOR the needle's
// first byte (letters lowered by setting bit 5 first), and each is then compared in full.
AsciiSearch searchAscii(std::string_view text, std::string_view needle) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const auto* want = reinterpret_cast<const unsigned char*>(needle.data());
    const std::size_t size = text.size();
    const std::size_t length = needle.size();
    const unsigned char first = want[0];
    const bool firstIsLetter = first >= 'a' && first <= 'z';
    // Only the letters' own capitals turn into the first byte when bit 5 is set: bytes outside ASCII
    // keep their high bit, and other ASCII bytes differ from the letter in more than bit 5.
    const std::uint64_t caseBits = firstIsLetter ? 0x20 * kOnes : 0;
    const std::uint64_t firstBytes = first * kOnes;

    auto startsHere = [&](std::size_t start) {
        if (start + length > size)
            return false;
        std::size_t i = 1;
        while (i < length && kLower[data[start + i]] == want[i])
            ++i;
        return i == length;
    };

    std::uint64_t seen = 0;
    std::size_t i = 0;
    // The flags name bytes in memory order only where the lowest byte comes first.
    for (; std::endian::native == std::endian::little && i + 8 <= size; i += 8) {
        const std::uint64_t word = load8(data + i);
        seen |= word;
        const std::uint64_t differs = (word | caseBits) ^ firstBytes;
        // A flag under each byte that is zero (plus, at times, a byte above one; each is checked).
        std::uint64_t candidates = (differs - kOnes) & ~differs & kHighBits;
        while (candidates != 0) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
            if (kLower[data[at]] == first && startsHere(at))
                return AsciiSearch::Found;
            candidates &= candidates - 1;
        }
    }
    for (; i < size; ++i) {
        seen |= data[i];
        if (kLower[data[i]] == first && startsHere(i))
            return AsciiSearch::Found;
    }
    return (seen & kHighBits) != 0 ? AsciiSearch::NotFoundOtherText : AsciiSearch::NotFoundAsciiText;
}

} // namespace

ContainsMatcher::ContainsMatcher(const QString& phrase) : foldedPhrase_(phrase.toCaseFolded()) {
    const QByteArray utf8 = foldedPhrase_.toUtf8();
    asciiPhrase_.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    phraseIsAscii_ = !hasNonAscii(asciiPhrase_);
}

bool ContainsMatcher::matches(std::string_view utf8Text) const {
    if (foldedPhrase_.isEmpty())
        return true;
    if (phraseIsAscii_) {
        switch (searchAscii(utf8Text, asciiPhrase_)) {
        case AsciiSearch::Found:
            return true;
        case AsciiSearch::NotFoundAsciiText:
            return false;
        case AsciiSearch::NotFoundOtherText:
            // Characters such as the Kelvin sign fold to ASCII letters, so such text needs folding.
            return foldedMatch(utf8Text);
        }
    }
    // A folded ASCII text holds no character outside ASCII, so it cannot hold this phrase.
    return hasNonAscii(utf8Text) && foldedMatch(utf8Text);
}

bool ContainsMatcher::foldedMatch(std::string_view utf8Text) const {
    const QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
    return text.toCaseFolded().contains(foldedPhrase_);
}

} // namespace search
