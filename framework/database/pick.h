#pragma once

// One element reference of a selection. A pick made from an element points at it; a copy of a
// pick shares the same element object and is marked shared, so that only the original counts as
// the element's holder when a selection that owns its elements lets go of them. A pick never
// deletes its element itself.

#include <cstdint>

namespace Archi_frame
{

class Archi_element;

class Archi_pick
{
  public:
    explicit Archi_pick(Archi_element* element) : element(element) {}
    // Same element and chosen flag; shared.
    Archi_pick(const Archi_pick& other) : element(other.element), chosen(other.chosen), shared(true)
    {
    }
    Archi_pick& operator=(const Archi_pick&) = delete;
    virtual ~Archi_pick() = default;

    virtual Archi_element* get_element() const { return element; }
    virtual void set_element(Archi_element* value) { element = value; }
    // Adds the element to (select) or removes it from (deselect) the host's selection; true when
    // the host agrees. A pick without an element asks nothing and answers false.
    virtual bool select();
    virtual bool deselect();

    bool is_chosen() const { return chosen; }
    void set_chosen(bool value) { chosen = value; }
    bool is_shared() const { return shared; }

  private:
    bool change_host_selection(std::uint32_t add) const;

    Archi_element* element = nullptr;
    bool chosen = false;
    bool shared = false;
};

} // namespace Archi_frame
