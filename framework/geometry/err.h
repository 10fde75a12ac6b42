#pragma once

// Exceptions of the geometry layer and of the interactive input. They carry no data: the type
// says what went wrong. They are thrown by value and caught by reference, and stand apart from
// the Archi_exception family, which carries texts for the internal-error dialog.

// Root of the geometry and input exceptions. It lives outside the framework namespace, like the
// input's User_abort_err, so that tool code can catch either without qualification.
class Archi_err
{
};

// The user cancelled an interactive input (a point, line, arc or polygon in the plan).
class User_abort_err : public Archi_err
{
};

namespace Archi_frame
{

// A geometric operation has no meaningful answer for its input.
class Geometry_err : public Archi_err
{
};

// Two points too close together to define a line, or a line without a direction.
class Bad_line : public Geometry_err
{
};

// Lines or segments that do not cross where a crossing was asked for.
class No_intersect_err : public Geometry_err
{
};

} // namespace Archi_frame
