#pragma once

// An element's cutter: the object that cuts other elements by it. It keeps the element it
// cuts with (not owned).

namespace Archi_frame
{

class Archi_element;

class Archi_elem_cutter
{
  public:
    Archi_elem_cutter() = default;
    Archi_elem_cutter(const Archi_elem_cutter&) = default;
    Archi_elem_cutter& operator=(const Archi_elem_cutter&) = default;
    virtual ~Archi_elem_cutter() = default;

    virtual void set_element(Archi_element* cutting) { element = cutting; }
    Archi_element* get_element() const { return element; }

  private:
    Archi_element* element = nullptr;
};

} // namespace Archi_frame
