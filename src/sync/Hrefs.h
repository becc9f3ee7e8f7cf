#pragma once

#include "sync/HttpSession.h"

#include <string>

namespace davsync {

// The decoded absolute path an href of an answer names, with "." and ".." resolved. An href naming another
// scheme, host or port, or holding control characters, throws RemoteFailure(BadAnswer): it is never used.
std::string hrefPath(const std::string& href, const Origin& origin);

// The collection path with a single '/' at the end.
std::string collectionPath(std::string path);

// Whether path is directly inside the collection (one segment below it, not the collection itself).
bool isMemberPath(const std::string& path, const std::string& collection);

} // namespace davsync
