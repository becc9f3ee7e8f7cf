#pragma once

#include "sync/CollectionInfo.h"
#include "sync/HttpSession.h"
#include "sync/Remote.h"

#include <cstddef>
#include <memory>

namespace davsync {

struct CollectionLimits {
    std::size_t batch = 100;           // items a multiget asks for at once
    std::size_t itemLimit = 10u << 20; // an item larger than this is skipped
    std::size_t answerLimit = 64u << 20;
};

// An address book or calendar reached over WebDAV: listings by sync-collection where offered (PROPFIND
// otherwise), items by multiget, writes with If-Match / If-None-Match.
class DavCollection : public RemoteCollection {
public:
    DavCollection(std::shared_ptr<HttpSession> session, CollectionInfo info, CollectionLimits limits = {});

    std::string path() const override { return info_.path; }
    std::string changeTag() override;
    RemoteListing changesSince(const std::string& syncToken) override;
    std::vector<FetchedItem> fetch(const std::vector<std::string>& hrefs,
                                   std::vector<std::string>& skipped) override;
    PutOutcome put(const std::string& href, const std::string& text, const std::string& ifMatchEtag) override;
    bool remove(const std::string& href, const std::string& ifMatchEtag) override;

private:
    RemoteListing listBySync(const std::string& syncToken, bool& tokenRefused);
    RemoteListing listAll();
    void fetchBatch(const std::vector<std::string>& paths, std::vector<FetchedItem>& items,
                    std::vector<std::string>& skipped);
    std::string memberPath(const std::string& href) const;

    std::shared_ptr<HttpSession> session_;
    CollectionInfo info_;
    CollectionLimits limits_;
};

} // namespace davsync
