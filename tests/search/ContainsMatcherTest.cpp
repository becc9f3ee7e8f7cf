// The containing comparison against plain Unicode folding, with the phrase at every place of texts of
// every short length, so each place within and across the eight-, sixteen- and thirty-two-byte steps of the
// one-pass search is met, with the widest step the processor has and with sixteen bytes at most.
#include "search/ContainsMatcher.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

bool folded(const std::string& phrase, const std::string& text) {
    return QString::fromUtf8(text).toCaseFolded().contains(QString::fromUtf8(phrase).toCaseFolded());
}

// The phrase's letters in the given case pattern: bit i set makes letter i a capital.
std::string withCase(const std::string& phrase, unsigned pattern) {
    std::string cased = phrase;
    for (std::size_t i = 0; i < cased.size(); ++i)
        if ((pattern >> (i % 8)) & 1)
            cased[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(cased[i])));
    return cased;
}

TEST(ContainsMatcherPlaces, AgreesWithUnicodeFoldingAtEveryPlace) {
    // Short and long phrases; letters beside bytes one bit away from them ('@' and '`', '[' and '{').
    const std::vector<std::string> phrases = {"m",   "ma",      "q",         "@",  "`x",           "{a",
                                              "a b", "marlowe", "quennell!", "12", "o'brien-jones"};
    // Fillers: plain, near misses of the phrases, and text outside ASCII.
    const std::vector<std::string> fillers = {"-", "mam", "`@[{", "qu", "é", "\u212A"};
    using Width = search::ContainsMatcher::Width;
    for (const std::string& phrase : phrases) {
        for (Width width : {Width::Widest, Width::Sixteen}) {
            const search::ContainsMatcher matcher(QString::fromUtf8(phrase), width);
            for (const std::string& filler : fillers) {
                for (std::size_t before = 0; before <= 40; ++before) {
                    for (std::size_t after : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u}) {
                        std::string prefix, suffix;
                        while (prefix.size() < before)
                            prefix += filler;
                        while (suffix.size() < after)
                            suffix += filler;
                        for (unsigned pattern : {0u, 0xFFu, 0x55u}) {
                            const std::string text = prefix + withCase(phrase, pattern) + suffix;
                            ASSERT_EQ(matcher.matches(text), folded(phrase, text))
                                << phrase << " in " << text;
                            // Cut short by one byte, the phrase is no longer there (unless the filler holds
                            // it).
                            const std::string cut = prefix + withCase(phrase, pattern).substr(1) + suffix;
                            ASSERT_EQ(matcher.matches(cut), folded(phrase, cut)) << phrase << " in " << cut;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
