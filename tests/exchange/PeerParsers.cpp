/*
 * Reads an exported file with parsers from other projects and turns each one's result into the
 * same PeerRead, so that results from either route have one shape. One route runs a Python script
 * in a child process and rebuilds the items from the JSON on its standard output; the other parses
 * in this process with libical and walks the component tree. Both pass property names through
 * isBookkeeping and leave out those it matches. A failure is returned as text in the problem field
 * with no items, so callers look at that field first.
 */
#include "PeerParsers.h"

#include "support/FileBytes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <libical/ical.h>
#include <memory>

namespace exchange_test {
namespace {

// Bookkeeping of every export, not a value of a record.
bool isBookkeeping(const std::string& name) {
    return name == "VERSION" || name == "UID" || name == "DTSTAMP";
}

std::string text(const QJsonValue& value) {
    // A value that is not a JSON string becomes a visible marker instead of an empty text. It is
    // wrapped in an array because a QJsonDocument holds only an array or an object at its top
    // level.
    return value.isString() ? value.toString().toStdString()
                            : "<not a text: " + QJsonDocument(QJsonArray{value}).toJson().toStdString() + ">";
}

// A parameter value with RFC 6868's caret escapes undone (^' a double quote, ^n a line break, ^^ a caret):
// libical writes them for a name that holds a double quote, and the Python parsers predate them.
std::string caretDecoded(const std::string& value) {
    std::string decoded;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The last character gets '\0' as its successor, which matches no escape, so a trailing
        // caret is kept as it stands.
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (value[i] == '^' && (next == '\'' || next == 'n' || next == '^')) {
            decoded += next == '\'' ? '"' : next == 'n' ? '\n' : '^';
            // Skips the second character of the pair, so it cannot start another escape: "^^n"
            // gives "^n", not a caret and a line break.
            ++i;
        } else {
            decoded += value[i];
        }
    }
    return decoded;
}

// "TYPE=home,work" (lower case, sorted) and "CN=..." from the parameters that say what a property is.
std::string qualifierOf(const QJsonObject& params) {
    std::string qualifier;
    if (params.contains("TYPE")) {
        std::vector<std::string> types;
        // Types may come as separate array elements or joined by commas in one; splitting and
        // sorting make ["WORK,home"] and ["home", "WORK"] both "TYPE=home,work".
        for (const QJsonValue& type : params["TYPE"].toArray())
            for (const QString& part : type.toString().toLower().split(','))
                types.push_back(part.toStdString());
        std::sort(types.begin(), types.end());
        qualifier = "TYPE=";
        for (std::size_t i = 0; i < types.size(); ++i)
            qualifier += (i ? "," : "") + types[i];
    }
    if (params.contains("CN"))
        qualifier +=
            (qualifier.empty() ? "CN=" : ";CN=") + caretDecoded(text(params["CN"].toArray().first()));
    return qualifier;
}

// Freeing the root also frees its whole subtree, so pointers to inner components and properties
// are borrowed and must not outlive it.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};

// Gives "2027-01-09" for a date and "2027-01-09T10:00:00+00:00" for a UTC time. Any other time has
// no suffix, so its zone does not show in the text.
std::string timeText(const icaltimetype& time) {
    char buffer[32];
    if (time.is_date)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", time.year, time.month, time.day);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%s", time.year, time.month,
                      time.day, time.hour, time.minute, time.second, icaltime_is_utc(time) ? "+00:00" : "");
    return buffer;
}

PeerProperty libicalProperty(icalproperty* property) {
    PeerProperty peer{icalproperty_get_property_name(property), {}, {}};
    if (icalparameter* cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
        peer.qualifier = std::string("CN=") + icalparameter_get_cn(cn);
    icalvalue* value = icalproperty_get_value(property);
    switch (icalvalue_isa(value)) {
    case ICAL_DATE_VALUE:
    case ICAL_DATETIME_VALUE:
        peer.value = {timeText(icalvalue_get_datetime(value))};
        break;
    case ICAL_TEXT_VALUE:
        // This getter gives the plain text, whereas the default branch gives the value in its
        // iCalendar encoding, with backslash escapes.
        peer.value = {icalvalue_get_text(value)};
        break;
    case ICAL_X_VALUE:
        peer.value = {icalvalue_get_x(value)};
        break;
    default:
        peer.value = {icalproperty_get_value_as_string(property)};
    }
    return peer;
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PeerProperty. A two-part value prints as N [TYPE=home]: "Lee" | "Ann".
void PrintTo(const PeerProperty& property, std::ostream* out) {
    *out << property.name;
    if (!property.qualifier.empty())
        *out << " [" << property.qualifier << "]";
    for (std::size_t i = 0; i < property.value.size(); ++i)
        *out << (i ? " | " : ": ") << '"' << property.value[i] << '"';
}

PeerRead readWithPython(const std::string& parser, const std::filesystem::path& file) {
    QProcess python;
    python.start("/usr/bin/python3", {QString::fromStdString(KESTROVA_PEER_PARSE),
                                      QString::fromStdString(parser), QString::fromStdString(file.string())});
    // False both when the interpreter cannot start and when it runs longer than 60 seconds;
    // errorString tells which.
    if (!python.waitForFinished(60000))
        return {"/usr/bin/python3 did not run or end: " + python.errorString().toStdString(), {}};
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return {parser + " complains: " + python.readAllStandardError().toStdString(), {}};
    QJsonParseError fault;
    const QJsonDocument parsed = QJsonDocument::fromJson(python.readAllStandardOutput(), &fault);
    if (fault.error != QJsonParseError::NoError)
        return {"the parser's answer is not JSON: " + fault.errorString().toStdString(), {}};
    PeerRead read;
    for (const QJsonValue& item : parsed.array()) {
        PeerItem properties;
        for (const QJsonValue& entry : item.toObject()["properties"].toArray()) {
            const QJsonObject object = entry.toObject();
            PeerProperty property{
                object["name"].toString().toStdString(), qualifierOf(object["params"].toObject()), {}};
            if (isBookkeeping(property.name))
                continue;
            for (const QJsonValue& part : object["value"].toArray())
                property.value.push_back(text(part));
            properties.push_back(std::move(property));
        }
        read.items.push_back(std::move(properties));
    }
    return read;
}

PeerRead readWithLibical(const std::filesystem::path& file) {
    const std::string bytes = testing_support::fileBytes(file);
    // A process-wide libical setting, made before parsing so that malformed input leaves errors to
    // collect instead of aborting the test program.
    icalerror_set_errors_are_fatal(0);
    std::unique_ptr<icalcomponent, ComponentDeleter> root(icalparser_parse_string(bytes.c_str()));
    if (!root)
        return {"libical reads no calendar", {}};
    // Records each violation as an X-LIC-ERROR property inside the tree, so it must run before the
    // walk below gathers them.
    icalrestriction_check(root.get());
    PeerRead read;
    // Every part, however deep, without recursion.
    std::vector<icalcomponent*> parts{root.get()};
    // Parts still to visit wait on a stack; the last one pushed is taken first, so problems are
    // not listed in file order.
    while (!parts.empty()) {
        icalcomponent* part = parts.back();
        parts.pop_back();
        for (icalproperty* error = icalcomponent_get_first_property(part, ICAL_XLICERROR_PROPERTY); error;
             error = icalcomponent_get_next_property(part, ICAL_XLICERROR_PROPERTY))
            read.problem += std::string(icalcomponent_kind_to_string(icalcomponent_isa(part))) + ": " +
                            icalproperty_get_xlicerror(error) + "\n";
        for (icalcomponent* inner = icalcomponent_get_first_component(part, ICAL_ANY_COMPONENT); inner;
             inner = icalcomponent_get_next_component(part, ICAL_ANY_COMPONENT))
            parts.push_back(inner);
    }
    // Past this point no component holds an X-LIC-ERROR property, so none can show up among an
    // item's properties.
    if (!read.problem.empty())
        return read;
    // Only direct children of the root are looked at, so an alarm nested in an event does not
    // become an item, and a time zone is skipped by its kind.
    for (icalcomponent* item = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT); item;
         item = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(item);
        if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VJOURNAL_COMPONENT)
            continue;
        PeerItem properties;
        for (icalproperty* property = icalcomponent_get_first_property(item, ICAL_ANY_PROPERTY); property;
             property = icalcomponent_get_next_property(item, ICAL_ANY_PROPERTY))
            if (PeerProperty peer = libicalProperty(property); !isBookkeeping(peer.name))
                properties.push_back(std::move(peer));
        read.items.push_back(std::move(properties));
    }
    return read;
}

} // namespace exchange_test
