#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// The texts of many records, one text per field, kept in large blocks: each text as its length and its bytes.
// An import of a million short cards holds them in little more than their texts, where a vector of strings
// per record would cost some 750 bytes a record before the first letter.
class RecordTexts {
public:
    RecordTexts() = default;
    RecordTexts(std::initializer_list<std::vector<std::string>> records);

    void push_back(const std::vector<std::string>& record);
    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // The texts of one record, as views into the block (valid until the next push_back).
    std::vector<std::string_view> operator[](std::size_t index) const;

private:
    struct Start {
        std::uint32_t chunk = 0;
        std::uint32_t offset = 0;
    };
    // Blocks of a fixed size that are never moved once filled, so growing costs no copy of all before.
    std::vector<std::string> chunks_;
    std::vector<Start> starts_;
};

} // namespace store
