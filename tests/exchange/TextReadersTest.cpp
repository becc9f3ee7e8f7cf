// The CSV and vCard readers and writers on their own: the cases the module tests do not reach.
#include "formats/Csv.h"
#include "formats/Format.h"
#include "formats/Text.h"
#include "formats/VCard.h"

#include <gtest/gtest.h>

namespace {

TEST(Csv, ReadsQuotedFieldsWithSeparatorsQuotesAndLineBreaks) {
    const auto read =
        formats::readCsv("Name,Notes\r\n\"Lee, Ann\",\"said \"\"hi\"\"\r\nthen left\"\r\n\r\nBob,\r\n");
    ASSERT_EQ(read.problem, "");
    EXPECT_EQ(read.table.header, (std::vector<std::string>{"Name", "Notes"}));
    ASSERT_EQ(read.table.rows.size(), 2u);
    EXPECT_EQ(read.table.rows[0].fields, (std::vector<std::string>{"Lee, Ann", "said \"hi\"\nthen left"}));
    EXPECT_EQ(read.table.rows[0].line, 2);
    EXPECT_EQ(read.table.rows[1].fields, (std::vector<std::string>{"Bob", ""}));
    EXPECT_EQ(read.table.rows[1].line, 5);
}

TEST(Csv, TakesSemicolonsOrTabsWhenTheHeaderHasNoComma) {
    // The header decides for the whole file. It holds no comma, so the one in "1,5" is part of the
    // text.
    EXPECT_EQ(formats::readCsv("a;b\n1,5;2\n").table.rows.at(0).fields,
              (std::vector<std::string>{"1,5", "2"}));
    EXPECT_EQ(formats::readCsv("a\tb\n1;5\t2\n").table.rows.at(0).fields,
              (std::vector<std::string>{"1;5", "2"}));
}

TEST(Csv, WritesWhatItReadsBack) {
    const std::vector<std::string> fields = {"plain",      "",        "comma, here", "quote \"q\"",
                                             "two\nlines", " blank ", "é😀"};
    const std::string text =
        formats::csvRecord({"h1", "h2", "h3", "h4", "h5", "h6", "h7"}) + formats::csvRecord(fields);
    // Quotes are put just where the text needs them: blanks at the ends and an empty field go
    // without. A break inside a field stays \n, while the record ends with \r\n.
    EXPECT_EQ(formats::csvRecord(fields),
              "plain,,\"comma, here\",\"quote \"\"q\"\"\",\"two\nlines\",\" blank \",é😀\r\n");
    const auto read = formats::readCsv(text);
    ASSERT_EQ(read.problem, "");
    EXPECT_EQ(read.table.rows.at(0).fields, fields);
}

TEST(VCard, UnfoldsDecodesAndKeepsParametersAndGroups) {
    const auto read = formats::readVCards("BEGIN:VCARD\r\n"
                                          "VERSION:4.0\r\n"
                                          "item1.TEL;TYPE=\"home,voice\";PREF=1;X-NOTE=\"a:b;c\":tel:+1\r\n"
                                          " -555\r\n"
                                          "NOTE:first\\nsecond\\, third\\; \\\\ end\r\n"
                                          "\tcontinued\r\n"
                                          "X-CAPTION;X-KESTROVA-CAPTION=\"say ^'hi^'^nthere\":x\r\n"
                                          "END:VCARD\r\n");
    ASSERT_EQ(read.problem, "");
    ASSERT_EQ(read.cards.size(), 1u);
    const auto& properties = read.cards[0].properties;
    // VERSION counts as a property, while BEGIN and END do not, so TEL is at index 1.
    ASSERT_EQ(properties.size(), 4u);
    EXPECT_EQ(read.cards[0].version, "4.0");
    EXPECT_EQ(properties[1].group, "item1");
    EXPECT_EQ(properties[1].name, "TEL");
    // The quoted list "home,voice" gives two types, and they are compared without regard to case.
    EXPECT_TRUE(properties[1].hasType("HOME"));
    EXPECT_TRUE(properties[1].hasType("voice"));
    // Inside quotes a colon does not start the value and a semicolon does not start another
    // parameter.
    EXPECT_EQ(properties[1].parameter("x-note"), "a:b;c");
    EXPECT_EQ(properties[1].value, "tel:+1-555");
    // Unfolding removes the line break and the one tab after it, so the words join without a gap.
    EXPECT_EQ(formats::unescapeVCardText(properties[2].value), "first\nsecond, third; \\ endcontinued");
    // In a parameter ^' stands for a quote and ^n for a line break, since backslash escapes do not
    // apply there.
    EXPECT_EQ(properties[3].parameter("X-KESTROVA-CAPTION"), "say \"hi\"\nthere");
}

TEST(VCard, Version21QuotedPrintableCharsetsAndBareTypes) {
    // In ISO-8859-1 the byte FC is ü. The "=" at the end of the NOTE line continues the text on
    // the next one, and the blank there belongs to the text, unlike the blank of a folded line.
    const auto read =
        formats::readVCards("BEGIN:VCARD\r\nVERSION:2.1\r\n"
                            "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen\r\n"
                            "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:caf=C3=A9=\r\n"
                            " au lait=0D=0Anext\r\n"
                            "TEL;HOME;VOICE:555\r\n"
                            "END:VCARD\r\n");
    ASSERT_EQ(read.problem, "");
    const auto& properties = read.cards.at(0).properties;
    EXPECT_EQ(properties[1].value, "Müller;Jürgen");
    EXPECT_EQ(formats::unescapeVCardText(properties[2].value), "café au lait\nnext");
    // Version 2.1 allows a type without "TYPE=", so HOME and VOICE must count as types.
    EXPECT_TRUE(properties[3].hasType("home"));
    EXPECT_TRUE(properties[3].hasType("voice"));
}

TEST(VCard, SplitsStructuredValuesOnlyAtUnescapedSeparators) {
    // The value is split first and the parts are unescaped afterwards; the other way round, the
    // "\;" in "Lee\;Smith" would split the name. The empty part stays, as the parts are told apart
    // by position.
    EXPECT_EQ(formats::splitVCardValue("Lee\\;Smith;Ann;;Dr.\\, PhD", ';'),
              (std::vector<std::string>{"Lee;Smith", "Ann", "", "Dr., PhD"}));
}

TEST(VCard, WriterFoldsLongLinesBetweenWholeCharactersAndEscapes) {
    formats::VCardWriter writer;
    writer.beginCard();
    // With the property's name and caption in front, 70 letters bring the emoji, four bytes each,
    // near or past a fold, where a cut by bytes could go through one.
    const std::string text = std::string(70, 'a') + "😀😀 and, more; \\";
    writer.property("NOTE", {{"X-CAPTION", formats::vcardParameterValue("a \"b\", c")}},
                    formats::escapeVCardText(text));
    writer.endCard();
    const std::string& written = writer.text();
    std::size_t start = 0;
    while (start < written.size()) {
        const std::size_t end = written.find("\r\n", start);
        // Without a line end the position would be npos and the steps below would make no sense,
        // so the test stops.
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 75u);
        EXPECT_TRUE(formats::isValidUtf8(written.substr(start, end - start))) << "a character was cut in two";
        start = end + 2;
    }
    const auto read = formats::readVCards(written);
    ASSERT_EQ(read.problem, "");
    // Index 1, because another property comes before NOTE in the card.
    const auto& note = read.cards.at(0).properties.at(1);
    EXPECT_EQ(formats::unescapeVCardText(note.value), text);
    EXPECT_EQ(note.parameter("X-CAPTION"), "a \"b\", c");
}

TEST(Format, IsFoundFromTheFirstLineThatIsNotBlank) {
    EXPECT_EQ(formats::formatOfText("\r\n  begin:vcard\r\n"), formats::Format::VCard);
    EXPECT_EQ(formats::formatOfText("\nBEGIN:VCALENDAR\n"), formats::Format::ICalendar);
    // The whole line has to match, not just its beginning. Text that fits neither of the other
    // formats is taken as CSV.
    EXPECT_EQ(formats::formatOfText("BEGIN:VCARDS\n"), formats::Format::Csv);
    EXPECT_EQ(formats::formatOfText("First Name,BEGIN:VCARD\n"), formats::Format::Csv);
}

TEST(Text, CutsAtTheLimitBetweenWholeCharacters) {
    // The limit counts UTF-16 units: three letters and two for the emoji make 5, so at 4 the emoji
    // goes as a whole.
    EXPECT_EQ(formats::cutToLimit("abc😀", 4), "abc"); // the emoji takes two units
    EXPECT_EQ(formats::cutToLimit("abc😀", 5), "abc😀");
    // The accent is a unit of its own, so "abe" would fit into 3 but lose its accent; the cut goes
    // back to "ab".
    EXPECT_EQ(formats::cutToLimit("abe\xCC\x81z", 3), "ab"); // e and its combining accent stay together
    EXPECT_EQ(formats::utf16Length("a😀é"), 4u);
    // The first byte of a two-byte character with nothing after it.
    EXPECT_FALSE(formats::isValidUtf8("\xC3"));
    EXPECT_FALSE(formats::isValidUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_FALSE(formats::isValidUtf8("\xC0\xAF"));     // overlong
    EXPECT_EQ(formats::fromWindows1252("\x80 caf\xE9"), "€ café");
}

} // namespace
