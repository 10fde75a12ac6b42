#pragma once

// What the drawing and outline element classes share, as one table with a row per class: the
// placed fixture the host holds for it (its record past the header filled with a pattern, the
// fields it needs set over it, and its memo), how a new one is made and what it needs before
// it can be written, its type and record size, its attribute fields, its identifier and what
// its memo does after a copy and a read. The tests (shared_behaviour_test.cpp) run every row;
// the rows live in files of their own by family.

#include "framework/database/drawing.h"
#include "framework/database/element.h"
#include "framework/database/memo.h"
#include "framework/geometry/path.h"
#include "framework/geometry/polygon.h"

#include "element_attributes.h"
#include "outline_fixture.h"
#include "platform/api/element_records.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace shared_behaviour
{

using namespace Archi_frame;
namespace el = platform::api::element;
using Bytes = std::vector<std::uint8_t>;

// How a new element of the class starts: the host's default settings, or its type alone.
enum class Defaults
{
    host,
    none
};

// The class's memo: none; one that never loads (the host's memo always goes back as it is);
// one that loads.
enum class Memo_state
{
    none,
    never_loads,
    loads
};

// The record fields of one attribute kind (1 pen, 3 line type, 4 fill, 5 composite,
// 6 material, 10 font), in the order the test looks at them.
struct Fields
{
    std::uint32_t attribute_type;
    std::vector<std::size_t> offsets;
};

struct Row
{
    const char* name{};
    std::uint32_t type{};
    std::size_t size{};
    // The fields the placed fixture needs over the pattern (counts, axis ratio).
    std::function<void(el::Element_record&)> fix{};
    // The memo the fixture is placed with; none for a class without one.
    std::function<el::Memo_record()> memo{};
    Defaults defaults{};
    // The fields a new element sets over the host's defaults.
    std::function<void(Bytes&)> reset{};
    // What a new element is given before a second try at writing it; none when a new element
    // needs nothing.
    std::function<void(Archi_element&)> fill_new{};
    // A change of the memo's content in memory; none for a class whose memo does not load.
    std::function<void(Archi_element&)> change_memo{};
    // A store of a placed element sends the memo it holds (else the project's goes back).
    bool store_sends_memo{};
    bool bare_new_writable{};
    bool filled_new_writable{};
    bool new_sends_memo{};
    std::vector<Fields> fields{};
    // The offset of the 16-byte identifier text; 0 when the class has none.
    std::size_t id_offset{};
    // The offset of the line-type field the element base's line-type index answers; 0 when
    // the class answers none.
    std::size_t line_type_index_at{};
    Memo_state memo_state{};
    // A copy with its placement cleared holds what it needs to be written as a new element.
    bool cleared_copy_loads{};
    // read leaves a loaded memo loaded.
    bool read_keeps_loaded{};
    // Known faults by test name, skipped until mended.
    std::map<std::string, std::string> faults{};

    // The class's own operations, filled by `with`.
    const std::type_info* class_type = nullptr;
    std::function<std::unique_ptr<Archi_element>(const el::Element_record&, Archi_drawing*)>
        from_record{};
    std::function<std::unique_ptr<Archi_element>()> make_new{};
    std::function<std::unique_ptr<Archi_element>(const Archi_element&)> copy{};
    std::function<Bytes(const Archi_element&)> bytes{};
    std::function<bool(Archi_element&, Archi_drawing*)> create{};

    // The reason a test of this row is skipped; null when it runs.
    const char* fault_in(const std::string& test) const
    {
        const auto found = faults.find(test);
        return found == faults.end() ? nullptr : found->second.c_str();
    }
};

// The row with the operations of class T.
template <class T> Row with(Row row)
{
    row.class_type = &typeid(T);
    row.from_record = [](const el::Element_record& record, Archi_drawing* drawing)
    { return std::unique_ptr<Archi_element>(std::make_unique<T>(record, drawing, nullptr)); };
    row.make_new = [] { return std::unique_ptr<Archi_element>(std::make_unique<T>()); };
    row.copy = [](const Archi_element& element) {
        return std::unique_ptr<Archi_element>(std::make_unique<T>(dynamic_cast<const T&>(element)));
    };
    row.bytes = [](const Archi_element& element)
    {
        const auto& record = dynamic_cast<const T&>(element).get_record();
        const auto* begin = reinterpret_cast<const std::uint8_t*>(&record);
        return Bytes(begin, begin + sizeof record);
    };
    row.create = [](Archi_element& element, Archi_drawing* drawing)
    {
        T& made = dynamic_cast<T&>(element);
        if constexpr (requires { made.create(drawing); })
            return made.create(drawing);
        else
            return made.create();
    };
    return row;
}

// The row with a fault its class's owner is to mend: the test is skipped with the reason.
inline Row known_fault(Row row, const std::string& test, const std::string& why)
{
    row.faults[test] = why;
    return row;
}

inline void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// "linear dimension" -> "LinearDimension".
inline std::string row_name(const ::testing::TestParamInfo<Row>& info)
{
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c != '\0'; ++c)
    {
        if (*c == ' ')
        {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

template <class T> void write_at(el::Element_record& record, std::size_t offset, T value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof value);
}
template <class T> void write_at(Bytes& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}
inline std::int16_t at16(const Bytes& bytes, std::size_t offset)
{
    std::int16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
inline Bytes bytes_of(const el::Element_record& record, std::size_t from, std::size_t to)
{
    const auto* begin = reinterpret_cast<const std::uint8_t*>(&record);
    return Bytes(begin + from, begin + to);
}

// A handle holding the values.
template <class T> GSHandle handle_of(const std::vector<T>& values)
{
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(values.size() * sizeof(T)), 2, 0);
    if (!values.empty())
        std::memcpy(*handle, values.data(), values.size() * sizeof(T));
    return handle;
}

inline const std::vector<std::uint32_t>& attribute_kinds()
{
    static const std::vector<std::uint32_t> kinds = {1, 3, 4, 5, 6, 10};
    return kinds;
}

// ---- What the rows place and give.

// A rectangle from the origin, counterclockwise.
inline Archi_polygon rectangle_polygon(double width = 4.0, double depth = 3.0)
{
    Archi_path path;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, depth}, {0.0, depth}})
        path.add_vertex(Archi_path_point(x, y, 0, 0));
    return Archi_polygon(path);
}
// An open line through the points.
inline Archi_path open_line(const std::vector<std::pair<double, double>>& points = {
                                {0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}})
{
    Archi_path path(5, false);
    for (const auto& [x, y] : points)
        path.add_point(Archi_point(x, y, 0));
    return path;
}

// The rectangle as a polygon memo writes it: 1-based coordinates closed by a repeat of the
// first, one contour, no arc; the counts are 5 points and 1 contour.
inline el::Memo_record polygon_memo()
{
    el::Memo_record memo;
    memo.coordinates =
        handle_of(std::vector<el::Coord_2d>{{0, 0}, {0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
    memo.contour_ends = handle_of(std::vector<std::int32_t>{0, 5});
    memo.arcs = handle_of(std::vector<el::Memo_arc>{});
    return memo;
}
inline void put_polygon_counts(el::Element_record& record, std::size_t offset)
{
    write_at(record, offset, el::Polygon_counts{5, 1, 0});
}

// Bytes that tell their place: byte k is k * 7 + 1.
inline std::vector<std::uint8_t> numbered_bytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<std::uint8_t>(k * 7 + 1);
    return bytes;
}

// ---- The fixture.

class SharedBehaviour : public Outline_fixture, public ::testing::WithParamInterface<Row>
{
  protected:
    // A record of the row's type: every byte past the header from a pattern, then the row's own
    // fields; the header says whether a memo goes with it.
    static el::Element_record pattern_record(const Row& row)
    {
        el::Element_record record;
        auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
        for (std::size_t k = sizeof record.header; k < sizeof record; ++k)
            bytes[k] = static_cast<std::uint8_t>((k * 13 + 5) % 251);
        record.header.type = row.type;
        record.header.layer = 1;
        record.header.has_memo = row.memo ? 1 : 0;
        if (row.fix)
            row.fix(record);
        return record;
    }

    // The row's fixture, placed in the host with its memo; the host's record of it.
    el::Element_record place(const Row& row)
    {
        el::Element_record record = pattern_record(row);
        el::Memo_record memo;
        if (row.memo)
            memo = row.memo();
        EXPECT_EQ(store().create(record, row.memo ? &memo : nullptr), 0u);
        host_dispose_memo(memo);
        return record;
    }

    // The memo the host holds for the element.
    host::Stored_memo held_memo(const platform::api::Host_guid& guid)
    {
        const host::Stored_element* element = store().find(guid);
        return element != nullptr ? element->memo : host::Stored_memo{};
    }
};

} // namespace shared_behaviour
