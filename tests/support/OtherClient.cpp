/*
 * Sends single HTTP requests through libcurl and returns status, body and ETag. put, get and
 * remove all go through send, which uses a fresh handle each time, so no connection or cookie
 * carries over. Only a failed transfer throws; an HTTP error such as 404 comes back as an ordinary
 * Answer.
 */
#include "support/OtherClient.h"

#include <curl/curl.h>
#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

size_t keep(char* data, size_t size, size_t count, void* into) {
    // The data has no terminating zero and may arrive in several pieces, hence the length and the
    // append.
    static_cast<std::string*>(into)->append(data, size * count);
    // Any other count makes libcurl abort the transfer.
    return size * count;
}

size_t keepEtag(char* data, size_t size, size_t count, void* into) {
    const std::string line(data, size * count);
    // Called once per header line; servers differ in how they write this name.
    if (line.size() > 5 && (line.rfind("ETag:", 0) == 0 || line.rfind("etag:", 0) == 0)) {
        std::string value = line.substr(5);
        value.erase(0, value.find_first_not_of(' '));
        // Drops the line end but keeps the quotes: `ETag: "a1"` gives `"a1"`. A blank value
        // becomes empty.
        value.erase(value.find_last_not_of("\r\n ") + 1);
        *static_cast<std::string*>(into) = value;
    }
    return size * count;
}

} // namespace

OtherClient::OtherClient(std::string baseUrl, std::string user, std::string password)
    : baseUrl_(std::move(baseUrl)), user_(std::move(user)), password_(std::move(password)) {
    // Paths begin with a slash, so one left here would be doubled.
    while (!baseUrl_.empty() && baseUrl_.back() == '/')
        baseUrl_.pop_back();
}

OtherClient::Answer OtherClient::send(const std::string& method, const std::string& path,
                                      const std::string& body) const {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    Answer answer;
    const std::string url = baseUrl_ + path;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERFUNCTION, keepEtag);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERDATA, &answer.etag);
    curl_slist* headers = nullptr;
    if (method == "PUT") {
        const bool card = path.ends_with(".vcf");
        headers =
            curl_slist_append(headers, card ? "Content-Type: text/vcard" : "Content-Type: text/calendar");
        // libcurl keeps only the pointer, so body must live until the transfer is done.
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(easy.get());
    // Freed only after the transfer that uses it, and before the throw below.
    curl_slist_free_all(headers);
    if (code != CURLE_OK)
        throw std::runtime_error(method + " " + url + " failed: " + curl_easy_strerror(code));
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

OtherClient::Answer OtherClient::put(const std::string& path, const std::string& text) const {
    return send("PUT", path, text);
}

OtherClient::Answer OtherClient::get(const std::string& path) const {
    return send("GET", path, {});
}

OtherClient::Answer OtherClient::remove(const std::string& path) const {
    return send("DELETE", path, {});
}

} // namespace testing_support
