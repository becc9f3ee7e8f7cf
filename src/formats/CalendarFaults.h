#pragma once

#include "formats/Summary.h"

#include <libical/ical.h>
#include <optional>
#include <string>
#include <vector>

namespace formats {

// Where libical cannot read a property it leaves an X-LIC-ERROR in its place (or after it, for a parameter)
// and reads on. These tell what each such fault cost.

// The property or parameter a fault left out, for the summary ("GEO", "RELATED-TO;VALUE=UID"); none when
// nothing was lost: the property was empty, or another program's own (X-...). previous is the property
// before the fault in its part, the one a faulty parameter belonged to.
std::optional<std::string> unreadablePart(icalproperty* fault, icalproperty* previous);

// Whether a fault is about the start (DTSTART) of the part it sits in.
bool isStartFault(icalproperty* fault);

// Counts what the faults among a part's own properties left out.
void countUnreadableProperties(icalcomponent* part, std::vector<NamedCount>& unreadable);
// The same for a part and all the parts inside it, walking without recursion.
void countUnreadable(icalcomponent* part, std::vector<NamedCount>& unreadable);

} // namespace formats
