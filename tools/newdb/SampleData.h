#pragma once

#include "store/Create.h"

// A few dozen made-up entries for each book, so a newcomer sees the organizer at work.
store::NewDatabase sampleContent();
