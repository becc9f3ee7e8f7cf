/*
 * Builds the XML bodies of WebDAV, CardDAV and CalDAV requests and turns the answers into
 * Multistatus values. The builders share Body, which opens the root element and closes whatever is
 * still open when finish() is called. Reading goes through MultistatusReader, a single pass over
 * one answer: enterRoot() checks the root, nested methods consume one element apiece, and finish()
 * runs on to the end so that a malformed tail is refused too. An unreadable multistatus throws
 * RemoteFailure, while an unreadable error body just yields no precondition names.
 */
#include "sync/DavXml.h"

#include "sync/Remote.h"
#include "sync/Said.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace davsync::dav {

namespace {

// Elements are matched by these URIs and not by prefix, so an answer may use its own prefixes or a
// default namespace.
const QString davNs = QStringLiteral("DAV:");
const QString cardNs = QStringLiteral("urn:ietf:params:xml:ns:carddav");
const QString calNs = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString serverNs = QStringLiteral("http://calendarserver.org/ns/");

// A writer that declares the prefixes once on the root element.
class Body {
public:
    explicit Body(const QString& rootNs, const QString& root) : writer_(&text_) {
        writer_.writeStartDocument();
        // Declared before the root starts, the prefixes land on the root and serve its own name
        // too; otherwise the writer would have to make one up for it.
        writer_.writeNamespace(davNs, "d");
        writer_.writeNamespace(cardNs, "card");
        writer_.writeNamespace(calNs, "cal");
        writer_.writeNamespace(serverNs, "cs");
        writer_.writeStartElement(rootNs, root);
    }
    QXmlStreamWriter& operator*() { return writer_; }
    QXmlStreamWriter* operator->() { return &writer_; }
    void props(const std::vector<std::pair<QString, QString>>& names) {
        writer_.writeStartElement(davNs, "prop");
        for (const auto& [ns, name] : names)
            writer_.writeEmptyElement(ns, name);
        writer_.writeEndElement();
    }
    // writeEndDocument() closes the elements still open, the root among them, so builders may
    // leave their outer elements open. This has to be the last call on a Body.
    std::string finish() {
        writer_.writeEndDocument();
        return text_.toStdString();
    }

private:
    // Declared ahead of writer_, which holds a pointer to it: members are built in this order and
    // destroyed in reverse.
    QString text_;
    QXmlStreamWriter writer_;
};

void displayNameProperty(QXmlStreamWriter& writer, const std::string& displayName) {
    writer.writeTextElement(davNs, "displayname", QString::fromStdString(displayName));
}

} // namespace

std::string discoveryPropfind() {
    Body body(davNs, "propfind");
    body.props({{davNs, "current-user-principal"},
                {davNs, "resourcetype"},
                {davNs, "displayname"},
                {davNs, "supported-report-set"},
                {cardNs, "addressbook-home-set"},
                {calNs, "calendar-home-set"},
                {calNs, "supported-calendar-component-set"}});
    return body.finish();
}

std::string ctagPropfind() {
    Body body(davNs, "propfind");
    body.props({{serverNs, "getctag"}});
    return body.finish();
}

std::string etagPropfind() {
    Body body(davNs, "propfind");
    // The type is asked along with the etag so that a nested collection can be told from an item.
    body.props({{davNs, "resourcetype"}, {davNs, "getetag"}});
    return body.finish();
}

std::string syncCollection(const std::string& token) {
    Body body(davNs, "sync-collection");
    // The report's grammar wants token, level and prop in this order. Level 1 covers direct
    // members, not deeper ones.
    body->writeTextElement(davNs, "sync-token", QString::fromStdString(token));
    body->writeTextElement(davNs, "sync-level", "1");
    body.props({{davNs, "getetag"}});
    return body.finish();
}

std::string multiget(Kind kind, const std::vector<std::string>& encodedHrefs) {
    // The kind picks the root and the data property together: a Calendar gives calendar-multiget
    // asking for calendar-data, both in the CalDAV namespace.
    const bool cards = kind == Kind::AddressBook;
    Body body(cards ? cardNs : calNs, cards ? "addressbook-multiget" : "calendar-multiget");
    body.props(
        {{davNs, "getetag"},
         cards ? std::pair{cardNs, QString("address-data")} : std::pair{calNs, QString("calendar-data")}});
    // The writer adds XML escaping but no percent-encoding, so the hrefs must arrive encoded.
    for (const auto& href : encodedHrefs)
        body->writeTextElement(davNs, "href", QString::fromStdString(href));
    return body.finish();
}

std::string makeAddressBook(const std::string& displayName) {
    Body body(davNs, "mkcol");
    body->writeStartElement(davNs, "set");
    body->writeStartElement(davNs, "prop");
    body->writeStartElement(davNs, "resourcetype");
    body->writeEmptyElement(davNs, "collection");
    body->writeEmptyElement(cardNs, "addressbook");
    // Closes resourcetype so that displayname becomes its sibling inside prop; prop, set and the
    // root are left to finish().
    body->writeEndElement();
    displayNameProperty(*body, displayName);
    return body.finish();
}

std::string makeCalendar(const std::string& displayName, bool events, bool journals) {
    Body body(calNs, "mkcalendar");
    body->writeStartElement(davNs, "set");
    body->writeStartElement(davNs, "prop");
    displayNameProperty(*body, displayName);
    body->writeStartElement(calNs, "supported-calendar-component-set");
    // With events true and journals false, a single comp named VEVENT is written. With both false
    // the set stays empty.
    for (const auto& [wanted, name] : {std::pair{events, "VEVENT"}, std::pair{journals, "VJOURNAL"}}) {
        if (!wanted)
            continue;
        body->writeStartElement(calNs, "comp");
        body->writeAttribute("name", name);
        body->writeEndElement();
    }
    return body.finish();
}

namespace {

// Takes the second word as a number, so the line below gives 404. A line of fewer than two words,
// or one whose second word is no number, gives 0, which propstat() drops like a failure.
int statusOf(const QString& line) {
    // "HTTP/1.1 404 Not Found"
    const auto parts = line.simplified().split(' ');
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// A pull parser good for one read() or one preconditions() call. The element methods start on
// their element's start tag and return on its end tag, so the caller's readNextStartElement()
// moves on to the next sibling. A new method must keep to this, or its caller loses its place.
class MultistatusReader {
public:
    // fromRawData() does not copy, so body must outlive the reader. Both callers use the reader
    // within one expression, while their own body still exists.
    MultistatusReader(const std::string& body, const std::string& host)
        : reader_(QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size()))), host_(host) {}

    Multistatus read() {
        enterRoot(davNs, "multistatus");
        Multistatus result;
        // An XML error also ends this loop, without throwing; finish() is what tells a complete
        // answer from a broken one.
        while (reader_.readNextStartElement()) {
            if (is(davNs, "response"))
                result.resources.push_back(response());
            else if (is(davNs, "sync-token"))
                result.syncToken = text();
            else
                reader_.skipCurrentElement();
        }
        finish();
        return result;
    }

    std::vector<std::string> preconditions() {
        enterRoot(davNs, "error");
        std::vector<std::string> names;
        while (reader_.readNextStartElement()) {
            // The namespace is dropped, so CalDAV and CardDAV conditions are listed beside the
            // DAV: ones.
            names.push_back(reader_.name().toString().toStdString());
            reader_.skipCurrentElement();
        }
        finish();
        return names;
    }

private:
    [[noreturn]] void refuse(const std::string& why) {
        throw RemoteFailure(
            Fault::BadAnswer,
            filled(QCoreApplication::translate("davsync::Server", "the answer from %1 cannot be read: %2"),
                   host_, why));
    }

    // The prolog may not declare a document type: that is where entities would come from.
    void enterRoot(const QString& ns, const QString& name) {
        // Passes over the XML declaration and comments up to the first start tag. An empty body
        // ends the loop with an error, which check() reports as ending too soon.
        while (!reader_.atEnd()) {
            reader_.readNext();
            if (reader_.tokenType() == QXmlStreamReader::DTD ||
                reader_.tokenType() == QXmlStreamReader::EntityReference)
                refuse(filled(QCoreApplication::translate("davsync::Server", "it declares a document type")));
            if (reader_.tokenType() == QXmlStreamReader::StartElement)
                break;
        }
        check();
        if (!reader_.isStartElement() || !is(ns, name))
            refuse(filled(QCoreApplication::translate("davsync::Server", "it is not a %1 document"),
                          name.toStdString()));
    }

    // Reads what follows the last element handled, so content after the root, or an error that
    // ended a loop early, is refused here.
    void finish() {
        while (!reader_.atEnd())
            reader_.readNext();
        check();
    }

    void check() {
        // A premature end is left out of this test so that a cut-off answer gets the plainer
        // message below.
        if (reader_.hasError() && reader_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            refuse(reader_.errorString().toStdString());
        if (reader_.hasError())
            refuse(filled(QCoreApplication::translate("davsync::Server", "it ends too soon")));
    }

    bool is(const QString& ns, const QString& name) const {
        return reader_.namespaceUri() == ns && reader_.name() == name;
    }

    // The text of the current element without that of its children. It checks at once because
    // readElementText() returns a string even after an error, and half a value must not pass.
    std::string text() {
        const QString value = reader_.readElementText(QXmlStreamReader::SkipChildElements);
        check();
        return value.toStdString();
    }

    // A value that goes back to the server in a header line (an etag): no line breaks or other controls.
    std::string headerValue(std::string value) {
        // The cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and
        // count as controls. A tab (0x09) is refused as well.
        if (std::any_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            refuse(
                filled(QCoreApplication::translate("davsync::Server", "an etag holds control characters")));
        return value;
    }

    // For properties that wrap hrefs. The first non-empty one is taken and later ones are skipped,
    // as when a home set lists several homes; the result is empty when there is none.
    std::string firstHref() {
        std::string href;
        while (reader_.readNextStartElement()) {
            if (is(davNs, "href") && href.empty())
                href = text();
            else
                reader_.skipCurrentElement();
        }
        return href;
    }

    Resource response() {
        Resource resource;
        while (reader_.readNextStartElement()) {
            if (is(davNs, "href"))
                resource.href = text();
            else if (is(davNs, "status"))
                resource.status = statusOf(QString::fromStdString(text()));
            else if (is(davNs, "propstat"))
                propstat(resource);
            else
                reader_.skipCurrentElement();
        }
        // Comes before the href test, so a cut-off answer is reported as such and not as lacking
        // an href.
        check();
        if (resource.href.empty())
            refuse(filled(QCoreApplication::translate("davsync::Server", "a response names no href")));

        return resource;
    }

    void propstat(Resource& resource) {
        // The status usually follows prop, so the values are gathered apart and merged once both
        // are read. A group without a status keeps 0 and is dropped, as a 404 group is.
        Resource found;
        int status = 0;
        while (reader_.readNextStartElement()) {
            if (is(davNs, "prop"))
                properties(found);
            else if (is(davNs, "status"))
                status = statusOf(QString::fromStdString(text()));
            else
                reader_.skipCurrentElement();
        }
        if (status != 200)
            return;
        // Only what the server found is kept.
        const auto keep = [](std::string& into, std::string& from) {
            // An empty value does not wipe out one that an earlier group of the same response
            // supplied.
            if (!from.empty())
                into = std::move(from);
        };
        keep(resource.etag, found.etag);
        keep(resource.displayName, found.displayName);
        keep(resource.ctag, found.ctag);
        keep(resource.data, found.data);
        keep(resource.currentUserPrincipal, found.currentUserPrincipal);
        keep(resource.addressBookHome, found.addressBookHome);
        keep(resource.calendarHome, found.calendarHome);
        resource.collection = resource.collection || found.collection;
        resource.addressBook = resource.addressBook || found.addressBook;
        resource.calendar = resource.calendar || found.calendar;
        // The flag decides, not the length of the list: a set that is given but empty still
        // replaces the earlier one.
        if (found.componentsGiven) {
            resource.componentsGiven = true;
            resource.components = std::move(found.components);
        }
        if (!found.reports.empty())
            resource.reports = std::move(found.reports);
    }

    // Fills in what one prop element holds. The etag goes through headerValue() because it may
    // return in a request header; the other values are taken as text. Unknown properties are
    // skipped with their children.
    void properties(Resource& resource) {
        while (reader_.readNextStartElement()) {
            if (is(davNs, "getetag"))
                resource.etag = headerValue(text());
            else if (is(davNs, "displayname"))
                resource.displayName = text();
            else if (is(serverNs, "getctag"))
                resource.ctag = text();
            else if (is(cardNs, "address-data") || is(calNs, "calendar-data"))
                resource.data = text();
            else if (is(davNs, "current-user-principal"))
                resource.currentUserPrincipal = firstHref();
            else if (is(cardNs, "addressbook-home-set"))
                resource.addressBookHome = firstHref();
            else if (is(calNs, "calendar-home-set"))
                resource.calendarHome = firstHref();
            else if (is(davNs, "resourcetype"))
                resourceType(resource);
            else if (is(calNs, "supported-calendar-component-set"))
                components(resource);
            else if (is(davNs, "supported-report-set"))
                reports(resource);
            else
                reader_.skipCurrentElement();
        }
    }

    // A resource can carry several types: an address book lists both collection and addressbook.
    // The flags are OR-ed so that a later sibling does not clear an earlier match.
    void resourceType(Resource& resource) {
        while (reader_.readNextStartElement()) {
            resource.collection = resource.collection || is(davNs, "collection");
            resource.addressBook = resource.addressBook || is(cardNs, "addressbook");
            resource.calendar = resource.calendar || is(calNs, "calendar");
            reader_.skipCurrentElement();
        }
    }

    void components(Resource& resource) {
        // Set before the children are looked at, so an empty element still counts as given and
        // differs from a missing property.
        resource.componentsGiven = true;
        while (reader_.readNextStartElement()) {
            // Names are stored in upper case: "vevent" becomes "VEVENT", so they can be compared
            // exactly.
            if (is(calNs, "comp"))
                resource.components.push_back(
                    reader_.attributes().value("name").toString().toUpper().toStdString());
            reader_.skipCurrentElement();
        }
    }

    // supported-report-set > supported-report > report > (the report's element)
    void reports(Resource& resource) {
        // The inner loops stop at the end tag of their own level, which hands the enclosing loop
        // its next sibling.
        while (reader_.readNextStartElement()) {
            if (!is(davNs, "supported-report")) {
                reader_.skipCurrentElement();
                continue;
            }
            while (reader_.readNextStartElement()) {
                if (!is(davNs, "report")) {
                    reader_.skipCurrentElement();
                    continue;
                }
                while (reader_.readNextStartElement()) {
                    resource.reports.push_back(reader_.name().toString().toStdString());
                    reader_.skipCurrentElement();
                }
            }
        }
    }

    QXmlStreamReader reader_;
    std::string host_;
};

} // namespace

Multistatus readMultistatus(const std::string& body, const std::string& host) {
    return MultistatusReader(body, host).read();
}

namespace {

// An HTML page, an empty body or a broken document makes the reader throw, which becomes an empty
// list here: error details are a bonus, and their absence must not hide the status that led here.
// No host is passed because the message that would carry it is discarded.
std::vector<std::string> preconditionsOf(const std::string& body) {
    try {
        return MultistatusReader(body, {}).preconditions();
    } catch (const RemoteFailure&) {
        return {};
    }
}

} // namespace

bool namesPrecondition(const std::string& body, const std::string& name) {
    // The whole list is searched, since a server may name several conditions in one answer.
    const auto names = preconditionsOf(body);
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string firstPrecondition(const std::string& body) {
    const auto names = preconditionsOf(body);
    return names.empty() ? std::string() : names.front();
}

} // namespace davsync::dav
