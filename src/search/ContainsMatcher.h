#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace search {

// Tells whether a text contains a phrase with letter case ignored, in the Unicode sense: both are
// compared in their case-folded forms. Texts are UTF-8, as the database holds them.
//
// Most texts are plain ASCII, where folding is lowering A-Z, so those are searched in one pass over their
// bytes without conversion, which also tells whether the text holds anything else; only a text with other
// characters is folded through QString.
class ContainsMatcher {
public:
    // How many bytes the ASCII search looks at in one step: the widest the processor offers (32 with
    // AVX2, else 16), or 16 at most (so a test can compare the two).
    enum class Width { Widest, Sixteen };
    explicit ContainsMatcher(const QString& phrase, Width width = Width::Widest);

    bool matches(std::string_view utf8Text) const;

private:
    bool foldedMatch(std::string_view utf8Text) const;

    QString foldedPhrase_;
    // The folded phrase when it is all ASCII; such a phrase may also be found in folded non-ASCII text.
    std::string asciiPhrase_;
    bool phraseIsAscii_ = true;
    bool wide_ = false;
};

} // namespace search
