#pragma once

// The check that each of an element's attribute setters writes its own 16-bit field of the
// element's record and no other byte past the header.

#include "framework/database/attribute.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>

namespace test_support
{

template <class Element> struct Attribute_setter
{
    void (Element::*set)(const Archi_frame::Archi_attribute&);
    std::size_t offset;
};

// Sets `attribute` (its index a 16-bit value) through each setter on a new element and checks
// the field at the setter's offset holds the index and every other byte from 104 on is kept.
template <class Element>
void expect_setters_write_their_fields(std::span<const Attribute_setter<Element>> setters,
                                       const Archi_frame::Archi_attribute& attribute,
                                       std::int16_t index)
{
    for (const Attribute_setter<Element>& c : setters)
    {
        Element element;
        const auto before = element.get_record();
        (element.*c.set)(attribute);
        const auto* now = reinterpret_cast<const std::uint8_t*>(&element.get_record());
        const auto* was = reinterpret_cast<const std::uint8_t*>(&before);
        std::int16_t value = 0;
        std::memcpy(&value, now + c.offset, sizeof value);
        EXPECT_EQ(value, index) << "offset " << c.offset;
        for (std::size_t i = 104; i < sizeof before; ++i)
        {
            if (i != c.offset && i != c.offset + 1)
            {
                EXPECT_EQ(now[i], was[i]) << "offset " << c.offset << " byte " << i;
            }
        }
    }
}

} // namespace test_support
