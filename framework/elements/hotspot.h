#pragma once

// Hotspots (host type 24): a single point in the plan drawn with one pen; the first 144 bytes
// of the host's hotspot record and no memo. A hotspot is written without a memo record.

#include "framework/elements/record_element.h"
#include "framework/geometry/point.h"
#include "platform/api/hotspot_record.h"

#include <memory>

namespace Archi_frame
{

class Archi_hotspot : public Archi_record_element<platform::api::element::Hotspot_record, 24>
{
  public:
    // A new hotspot: with `defaults` the host's default hotspot settings, else a zeroed record
    // of type 24. Not placed.
    explicit Archi_hotspot(bool defaults = true) : Archi_record_element(defaults) {}
    Archi_hotspot(const Element_record& from, Archi_drawing* drawing, const Part_reference* part)
        : Archi_record_element(from, drawing, part)
    {
    }
    Archi_hotspot(const Archi_hotspot& other) = default;
    ~Archi_hotspot() override;

    // The plan cursor's factory of type 24.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    bool store() override { return store(nullptr, nullptr); }
    // The memo is not used: a hotspot has none, and its header says so when it is written.
    bool store(const Element_record* mask, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    bool read() override { return read_record(); }

    // (x, y, 0) of the location.
    bool get_centre(Archi_point& centre) override;
    bool uses_pen(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    // As set_pen.
    virtual void set_hotspot_pen(const Archi_attribute& attribute);

  private:
    bool write_without_memo(bool as_new, const Element_record* mask, Archi_drawing* drawing);
};

} // namespace Archi_frame
