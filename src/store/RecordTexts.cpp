/*
 * Packs records of texts into large strings and hands them back as views, without copying the
 * texts. push_back writes a record's field count, then each text as its length and bytes, and
 * notes the chunk and offset where the record began. operator[] goes to that place and decodes in
 * the same order, so the two must change together.
 */
#include "store/RecordTexts.h"

#include <algorithm>

namespace store {
namespace {

// Lengths in 7-bit groups, lowest first, the top bit saying another group follows: an empty or short text
// costs one byte.
void appendLength(std::string& block, std::size_t length) {
    // 300 becomes 0xAC 0x02: the low seven bits 0x2C with the top bit set, then the remaining 2.
    while (length >= 0x80) {
        block += static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    block += static_cast<char>(length);
}

std::size_t lengthBytes(std::size_t length) {
    std::size_t bytes = 1;
    for (; length >= 0x80; length >>= 7)
        ++bytes;
    return bytes;
}

constexpr std::size_t kChunkBytes = 1 << 20;

// Leaves at on the first byte after the length, where the text or the next length begins.
std::size_t readLength(std::string_view block, std::size_t& at) {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(block[at++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return length;
    }
}

} // namespace

RecordTexts::RecordTexts(std::initializer_list<std::vector<std::string>> records) {
    for (const std::vector<std::string>& record : records)
        push_back(record);
}

void RecordTexts::push_back(const std::vector<std::string>& record) {
    std::size_t bytes = lengthBytes(record.size());
    for (const std::string& text : record)
        bytes += lengthBytes(text.size()) + text.size();
    // The whole record must fit in the reserved capacity: a chunk that grew past it would
    // reallocate and leave earlier views dangling. A record above 1 MiB gets a chunk reserved to
    // its size.
    if (chunks_.empty() || chunks_.back().size() + bytes > chunks_.back().capacity()) {
        chunks_.emplace_back();
        chunks_.back().reserve(std::max(bytes, kChunkBytes));
    }
    std::string& chunk = chunks_.back();
    starts_.push_back(
        {static_cast<std::uint32_t>(chunks_.size() - 1), static_cast<std::uint32_t>(chunk.size())});
    appendLength(chunk, record.size());
    for (const std::string& text : record) {
        appendLength(chunk, text.size());
        chunk += text;
    }
}

std::vector<std::string_view> RecordTexts::operator[](std::size_t index) const {
    const std::string_view chunk = chunks_[starts_[index].chunk];
    std::size_t at = starts_[index].offset;
    std::vector<std::string_view> texts(readLength(chunk, at));
    for (std::string_view& text : texts) {
        const std::size_t length = readLength(chunk, at);
        text = chunk.substr(at, length);
        at += length;
    }
    return texts;
}

} // namespace store
