#pragma once

// The stand-in's own default slab settings: a slab 0.3 m thick whose top lies at its story's
// level, on the default layer; its attribute fields 0. Like every default it carries the
// current story in its header when read, and a scenario's "defaults" replace it.

namespace host
{

class Host;

inline constexpr double default_slab_thickness = 0.3;

void install_slab_defaults(Host& host);

} // namespace host
