/*
 * Decides which widely known property the caption of a custom field stands for. The caption is
 * reduced to a match key, the module picks one of three fixed synonym tables, and the first entry
 * that lists the key gives the property. Since each of these modules has its own table, one word
 * can mean different things: "Title" is a job title in the phone module and a summary in the
 * journal.
 */
#include "formats/CustomFields.h"

#include "formats/Text.h"

#include <string>
#include <vector>

namespace formats {
namespace {

struct Synonyms {
    CommonProperty property;
    // The comparison is exact, so a key added here must already have the form matchKey returns,
    // without capitals or hyphens, or it will not be found.
    std::vector<const char*> keys; // match keys (see matchKey)
};

bool listed(const std::string& key, const std::vector<const char*>& keys) {
    for (const char* candidate : keys)
        if (key == candidate)
            return true;
    return false;
}

} // namespace

CommonProperty commonPropertyOfCaption(store::Table module, std::string_view caption) {
    const std::string key = matchKey(caption);
    // A caption that leaves no key names nothing, so the tables are not searched.
    if (key.empty())
        return CommonProperty::None;
    static const Synonyms phone[] = {
        {CommonProperty::Email, {"email", "emailaddress", "mail", "emailaddr"}},
        {CommonProperty::Mobile,
         {"mobile", "mobilephone", "mobilenumber", "mobilephonenumber", "cell", "cellphone", "cellular",
          "cellnumber", "handy"}},
        {CommonProperty::Fax, {"fax", "faxnumber", "telefax"}},
        {CommonProperty::Pager, {"pager", "pagernumber", "beeper"}},
        {CommonProperty::Nickname, {"nickname", "nick"}},
        {CommonProperty::WebPage, {"webpage", "website", "web", "homepage", "url", "www", "site"}},
        {CommonProperty::Company, {"company", "organization", "organisation", "employer", "firm"}},
        {CommonProperty::JobTitle, {"jobtitle", "title", "position"}},
    };
    static const Synonyms planner[] = {
        {CommonProperty::Categories, {"category", "categories", "tag", "tags"}},
        {CommonProperty::WebPage, {"webpage", "website", "web", "url", "link"}},
    };
    static const Synonyms journal[] = {
        {CommonProperty::Summary, {"title", "subject", "summary", "heading", "headline"}},
        {CommonProperty::Categories, {"category", "categories", "tag", "tags"}},
        {CommonProperty::WebPage, {"webpage", "website", "web", "url", "link"}},
    };
    // Generic because the three arrays differ in length and so in type.
    auto find = [&key](const auto& table) {
        for (const Synonyms& entry : table)
            if (listed(key, entry.keys))
                return entry.property;
        return CommonProperty::None;
    };
    switch (module) {
    case store::Table::Phone:
        return find(phone);
    case store::Table::Planner:
        return find(planner);
    case store::Table::Journal:
        return find(journal);
    case store::Table::Config:
        break;
    }
    return CommonProperty::None;
}

} // namespace formats
