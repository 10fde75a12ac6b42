#pragma once

// The element classes' factories, handed to the folders below that make elements without
// naming their classes: the plan cursor's factories by element type (Archi_drawing) and the
// library parts' wrappers by part kind (Archi_lib_part). The application registers them when
// the framework starts (framework/app/framework_start.h).

namespace Archi_frame
{

class Archi_element_factories
{
  public:
    // Every type with a class of its own gets its factory, every part kind its wrapper.
    static void register_all();
};

} // namespace Archi_frame
