#pragma once

#include <string>

namespace testing_support {

// Another device writing to the same server, as a phone would: plain requests of raw text through libcurl
// of its own, so what it sees does not depend on the client under test.
class OtherClient {
public:
    OtherClient(std::string baseUrl, std::string user, std::string password);

    struct Answer {
        long status = 0;
        std::string body;
        std::string etag;
    };

    // path is an absolute path; the text goes as text/vcard for ".vcf" and text/calendar otherwise.
    Answer put(const std::string& path, const std::string& text) const;
    Answer get(const std::string& path) const;
    Answer remove(const std::string& path) const;

private:
    Answer send(const std::string& method, const std::string& path, const std::string& body) const;

    std::string baseUrl_;
    std::string user_;
    std::string password_;
};

} // namespace testing_support
