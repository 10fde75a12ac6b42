#pragma once

// What circles and arcs (framework/elements/circle.h, arc.h) answer alike from the centre, the
// radius and the line type their records share: the line-type field as the line-type index,
// twice the radius as width and depth (the elliptic classes divide the depth by their axis
// ratio), the centre with z 0, and the line type used and set (the element marked modified).

#include "framework/database/attribute.h"
#include "framework/elements/record_element.h"
#include "framework/geometry/point.h"

#include <cstdint>

namespace Archi_frame
{

template <class Record, std::uint32_t Type>
class Archi_round_element : public Archi_memoless_element<Record, Type>
{
    using Parent = Archi_memoless_element<Record, Type>;

  public:
    using Parent::Parent;

    std::uint16_t get_line_type_index() override
    {
        return static_cast<std::uint16_t>(this->record.line_type);
    }
    bool get_width(double& width) override
    {
        width = 2.0 * this->record.radius;
        return true;
    }
    bool get_depth(double& depth) override
    {
        depth = 2.0 * this->record.radius;
        return true;
    }
    bool get_centre(Archi_point& centre) override
    {
        centre = Archi_point(this->record.centre_x, this->record.centre_y, 0.0);
        return true;
    }
    bool uses_line_type(const Archi_attribute& attribute) override
    {
        return this->record.line_type == attribute.signed_index();
    }
    void set_line_type(const Archi_attribute& attribute) override
    {
        this->record.line_type = attribute.signed_index();
        this->set_modified();
    }
};

} // namespace Archi_frame
