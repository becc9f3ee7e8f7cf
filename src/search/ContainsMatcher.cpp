#include "search/ContainsMatcher.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#define KESTROVA_MATCHER_AVX2 1
#include <immintrin.h>
#endif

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

// The high bit of each byte set exactly where the byte is zero.
std::uint64_t zeroBytes(std::uint64_t word) {
    constexpr std::uint64_t low7 = 0x7F * kOnes;
    return ~(((word & low7) + low7) | word | low7);
}

// Setting bit 5 of a byte lowers an ASCII capital; only a letter's own capital then equals it (bytes
// outside ASCII keep their high bit, other ASCII bytes differ from the letter in more than bit 5).
std::uint64_t caseBitsFor(unsigned char lowered) {
    return lowered >= 'a' && lowered <= 'z' ? 0x20 * kOnes : 0;
}

#if defined(KESTROVA_MATCHER_AVX2)
// Thirty-two places at a time, where the processor has AVX2 (chosen when the program runs): the same
// tests as the SSE2 loop below. Returns the first place it did not look at; found tells that a place
// starts the needle, outside that a byte outside ASCII went by.
template <typename StartsHere>
__attribute__((target("avx2"))) std::size_t scan32(const unsigned char* data, std::size_t size,
                                                   const unsigned char (&wanted)[4], bool oneByte,
                                                   const StartsHere& startsHere, bool& found, bool& outside) {
    const __m256i firstV = _mm256_set1_epi8(static_cast<char>(wanted[0]));
    const __m256i firstCaseV = _mm256_set1_epi8(static_cast<char>(wanted[1]));
    const __m256i secondV = _mm256_set1_epi8(static_cast<char>(wanted[2]));
    const __m256i secondCaseV = _mm256_set1_epi8(static_cast<char>(wanted[3]));
    const __m256i anySecond = _mm256_set1_epi8(static_cast<char>(oneByte ? 0xFF : 0));
    __m256i seenV = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 33 <= size; i += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 1));
        seenV = _mm256_or_si256(seenV, here);
        const __m256i firstHere = _mm256_cmpeq_epi8(_mm256_or_si256(here, firstCaseV), firstV);
        const __m256i secondNext =
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(next, secondCaseV), secondV), anySecond);
        auto places = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(firstHere, secondNext)));
        while (places != 0) {
            if (startsHere(i + static_cast<std::size_t>(std::countr_zero(places)))) {
                found = true;
                return i;
            }
            places &= places - 1;
        }
    }
    outside = _mm256_movemask_epi8(seenV) != 0;
    return i;
}
#endif

// Looks for the lowered ASCII needle in the text with ASCII letters compared without case, and notes on
// the way whether the text holds any byte outside ASCII, so every text is read in one pass. Many places
// at a time (sixteen with SSE2, else eight in a 64-bit word, then one by one at the end): the places
// where the needle's first two bytes stand are found by comparing the bytes at the places and one byte
// on with the two wanted; each such place is then compared in full. Pairs are rare enough in prose that
// few places need the full comparison.
AsciiSearch searchAscii(std::string_view text, std::string_view needle, [[maybe_unused]] bool wide) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const auto* want = reinterpret_cast<const unsigned char*>(needle.data());
    const std::size_t size = text.size();
    const std::size_t length = needle.size();
    const unsigned char first = want[0];
    const std::uint64_t firstCase = caseBitsFor(first), firstBytes = first * kOnes;
    // A one-byte needle asks nothing of the byte after it: comparing that byte with itself always holds,
    // which is what a zero test of 0 ^ 0 gives (the mask below makes every byte zero).
    const bool oneByte = length == 1;
    const std::uint64_t secondMask = oneByte ? 0 : ~std::uint64_t{0};
    const std::uint64_t secondCase = oneByte ? 0 : caseBitsFor(want[1]);
    const std::uint64_t secondBytes = oneByte ? 0 : want[1] * kOnes;

    auto startsHere = [&](std::size_t start) {
        if (start + length > size)
            return false;
        std::size_t i = 0;
        while (i < length && kLower[data[start + i]] == want[i])
            ++i;
        return i == length;
    };

    std::uint64_t seen = 0;
    std::size_t i = 0;
#if defined(KESTROVA_MATCHER_AVX2)
    if (wide && size >= 33) {
        const unsigned char wanted[4] = {first, static_cast<unsigned char>(firstCase & 0xFF),
                                         static_cast<unsigned char>(secondBytes & 0xFF),
                                         static_cast<unsigned char>(secondCase & 0xFF)};
        bool found = false, outside = false;
        i = scan32(data, size, wanted, oneByte, startsHere, found, outside);
        if (found)
            return AsciiSearch::Found;
        if (outside)
            seen |= kHighBits;
    }
#endif
#if defined(__SSE2__)
    // Sixteen places at a time where the processor has SSE2 (every x86-64 does); the same tests as the
    // eight-byte loop below, with a byte compare in place of the zero-byte test.
    {
        const __m128i firstV = _mm_set1_epi8(static_cast<char>(first));
        const __m128i firstCaseV = _mm_set1_epi8(static_cast<char>(firstCase & 0xFF));
        const __m128i secondV = _mm_set1_epi8(static_cast<char>(secondBytes & 0xFF));
        const __m128i secondCaseV = _mm_set1_epi8(static_cast<char>(secondCase & 0xFF));
        const __m128i anySecond = _mm_set1_epi8(static_cast<char>(oneByte ? 0xFF : 0));
        __m128i seenV = _mm_setzero_si128();
        for (; i + 17 <= size; i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
            seenV = _mm_or_si128(seenV, here);
            const __m128i firstHere = _mm_cmpeq_epi8(_mm_or_si128(here, firstCaseV), firstV);
            const __m128i secondNext =
                _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(next, secondCaseV), secondV), anySecond);
            auto places = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHere, secondNext)));
            while (places != 0) {
                if (startsHere(i + static_cast<std::size_t>(std::countr_zero(places))))
                    return AsciiSearch::Found;
                places &= places - 1;
            }
        }
        if (_mm_movemask_epi8(seenV) != 0)
            seen |= kHighBits;
    }
#endif
    // The flags name bytes in memory order only where the lowest byte comes first.
    for (; std::endian::native == std::endian::little && i + 9 <= size; i += 8) {
        const std::uint64_t word = load8(data + i);
        seen |= word;
        // Both tests on every word: a branch on the first alone would be mispredicted at each common letter.
        std::uint64_t places = zeroBytes((word | firstCase) ^ firstBytes) &
                               zeroBytes(((load8(data + i + 1) | secondCase) ^ secondBytes) & secondMask);
        while (places != 0) {
            if (startsHere(i + static_cast<std::size_t>(std::countr_zero(places)) / 8))
                return AsciiSearch::Found;
            places &= places - 1;
        }
    }
    for (; i < size; ++i) {
        seen |= data[i];
        if (kLower[data[i]] == first && startsHere(i))
            return AsciiSearch::Found;
    }
    return (seen & kHighBits) != 0 ? AsciiSearch::NotFoundOtherText : AsciiSearch::NotFoundAsciiText;
}

bool processorHasAvx2() {
#if defined(KESTROVA_MATCHER_AVX2)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace

ContainsMatcher::ContainsMatcher(const QString& phrase, Width width)
    : foldedPhrase_(phrase.toCaseFolded()), wide_(width == Width::Widest && processorHasAvx2()) {
    const QByteArray utf8 = foldedPhrase_.toUtf8();
    asciiPhrase_.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    phraseIsAscii_ = !hasNonAscii(asciiPhrase_);
}

bool ContainsMatcher::matches(std::string_view utf8Text) const {
    if (foldedPhrase_.isEmpty())
        return true;
    if (phraseIsAscii_) {
        switch (searchAscii(utf8Text, asciiPhrase_, wide_)) {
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
