#pragma once

#include <string>

namespace davsync {

// Where the server is and how to log in. The url may name the server's root, the user's principal or one
// collection; discovery finds the rest.
struct ServerAddress {
    std::string url;
    std::string user;
    std::string password;
    // A PEM file of certificates to trust instead of the system's (a server with a self-signed certificate);
    // empty for the system's.
    std::string caFile;
};

} // namespace davsync
