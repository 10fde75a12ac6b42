/*
 * Keeps a single pointer to the current reporter without owning it; setting answers the previous
 * one, so a caller can put it back.
 */
#include "framework/base/failure_reporter.h"

namespace Archi_frame
{

namespace
{

Archi_failure_reporter* failure_reporter = nullptr;

} // namespace

Archi_failure_reporter::~Archi_failure_reporter() = default;

Archi_failure_reporter* set_failure_reporter(Archi_failure_reporter* reporter)
{
    Archi_failure_reporter* previous = failure_reporter;
    failure_reporter = reporter;
    return previous;
}

Archi_failure_reporter* get_failure_reporter()
{
    return failure_reporter;
}

} // namespace Archi_frame
