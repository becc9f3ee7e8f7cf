/*
 * Packs lists of texts into a store::RecordTexts and compares each record read back with the one
 * that went in.
 */
#include "store/RecordTexts.h"

#include <gtest/gtest.h>

namespace {

// Copies the views into strings of their own, so that they can be compared with the expected
// record.
std::vector<std::string> asStrings(const std::vector<std::string_view>& texts) {
    return {texts.begin(), texts.end()};
}

struct Case {
    const char* name;
    std::vector<std::vector<std::string>> records;
};

class RecordTextsKeep : public ::testing::TestWithParam<Case> {};

// Whatever goes in comes out the same, in order, record by record.
TEST_P(RecordTextsKeep, EveryTextOfEveryRecord) {
    store::RecordTexts packed;
    for (const auto& record : GetParam().records)
        packed.push_back(record);
    ASSERT_EQ(packed.size(), GetParam().records.size());
    for (std::size_t r = 0; r < packed.size(); ++r)
        EXPECT_EQ(asStrings(packed[r]), GetParam().records[r]) << "record " << r;
}

std::vector<std::vector<std::string>> manyRecords() {
    // Past one block: the records go on in the next.
    std::vector<std::vector<std::string>> records;
    // The third text runs from 0 to 89 characters, so records differ in size and do not meet a
    // block's end in step.
    for (int i = 0; i < 40000; ++i)
        records.push_back(
            {"Ann " + std::to_string(i), "", std::string(static_cast<std::size_t>(i % 90), 'x')});
    return records;
}

// 127 and 128 lie on either side of 2^7, 16383 and 16384 of 2^14. The explicit length 3 keeps the
// NUL in "a\0b", which would otherwise end the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordTextsKeep,
    ::testing::Values(Case{"None", {}}, Case{"EmptyTexts", {{"", "", ""}, {}}},
                      Case{"LengthsAtTheGroupEdges",
                           {{std::string(127, 'a'), std::string(128, 'b')},
                            {std::string(16383, 'c'), std::string(16384, 'd')}}},
                      Case{"TextsWithNulAndLineBreaks", {{std::string("a\0b", 3), "one\ntwo", " "}}},
                      Case{"LargerThanABlock", {{std::string(3 << 20, 'z'), "after"}, {"next"}}},
                      Case{"ManyRecords", manyRecords()}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
