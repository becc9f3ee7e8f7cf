#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// The whole content of a file, byte for byte: to compare a database before and after.
std::string fileBytes(const std::filesystem::path& file);
// Writes the bytes as the file's whole content; throws when the file cannot be written.
void writeFileBytes(const std::filesystem::path& file, const std::string& bytes);

} // namespace testing_support
