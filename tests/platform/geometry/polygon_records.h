#pragma once

// The polygon-record builders of every test live in tests/support.

#include "support/polygon_records.h"
