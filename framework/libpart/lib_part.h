#pragma once

// The base of every element the host places from a library part (objects, zones, doors,
// windows, lamps): an element that also carries the part's parameter list and its gables, and
// remembers the index of the part it was made from. The memo rules: a placed element reads its
// parameters and gables from its host memo; an element not yet placed takes the part's default
// parameters, unless a tool has already given it some.
//
// It also recognises a part's kind (object, door, window, lamp, zone stamp) and makes the
// matching wrapper for a part given by index or by name; the tools take a null answer of
// create_from_name as the part being absent from the loaded libraries.

#include "framework/database/element.h"
#include "framework/database/gable_memo.h"
#include "framework/libpart/parameter_memo.h"

#include "platform/api/project_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_libpart_definition;
class Archi_library;

using Libpart_record = platform::api::project::Libpart_record;

class Archi_lib_part : public Archi_element, public Archi_parameter_memo, public Archi_gable_memo
{
  public:
    // Library-part type codes of the kinds a wrapper is made for.
    static constexpr std::uint32_t kind_window = 2;
    static constexpr std::uint32_t kind_door = 3;
    static constexpr std::uint32_t kind_object = 4;
    static constexpr std::uint32_t kind_lamp = 5;
    static constexpr std::uint32_t kind_zone_stamp = 6;

    // A wrapper made for a part record and a host element variation; null when the host
    // refuses.
    using Part_factory = std::unique_ptr<Archi_element> (*)(const Libpart_record& part,
                                                            std::uint32_t variation);

    // A new element of the type (and part); empty memos, not loaded.
    explicit Archi_lib_part(std::uint32_t type, std::uint32_t index = 0);
    // An element for a header read from the project; empty memos, not loaded.
    Archi_lib_part(const Element_header& header, std::uint32_t index, Archi_drawing* drawing,
                   const Part_reference* part);
    // The element part, the parameters (cloned) and the index; the copy starts without gables.
    Archi_lib_part(const Archi_lib_part& other);
    // The element part, the parameters, the gables and the index, in that order.
    Archi_lib_part& operator=(const Archi_lib_part& other);
    ~Archi_lib_part() override;

    // ---- The memo: parameters and gables loaded and exported together.
    // An unplaced element keeps the parameters it has; with none it takes the part's
    // defaults. A placed one reads its memo.
    bool ensure_loaded() override;
    // An unplaced element goes back to the part's defaults; a placed one reads its memo.
    bool reload() override;
    // Reads the placed element's parameters, then its gables; loaded only when both read. The
    // memo record is disposed on every path.
    bool load_from_host() override;
    // Parameters then gables into the zeroed record, in handles that become the caller's.
    bool export_memo(Memo_record& memo) override;
    // The parameter list from a handle of records (as many as it holds), without loading
    // first; the loaded flag takes the result. The handle stays the caller's.
    virtual bool set_parameters(GSConstHandle parameters);
    // The part's default parameters from the host (the gables are left alone); the loaded flag
    // takes the result. A count the handle cannot hold fails the load.
    bool load_defaults();

    void set_owner_modified() override { set_modified(); }

    // ---- The part.
    // The part's definition as the project's library cache holds it (the cache owns it); null
    // when the part is not there.
    virtual const Archi_libpart_definition* get_definition();
    // The library-part index inside the concrete class's record copy.
    virtual std::uint32_t* get_libpart_index_field() = 0;
    // The definition's default sizes: A is 1.0 and B 0.0 without a definition.
    virtual double get_default_a();
    virtual double get_default_b();
    // The part's name as 8-bit text and its own and parent identifiers; empty without a
    // definition.
    virtual std::string get_part_name();
    virtual std::string get_own_id();
    virtual std::string get_parent_id();
    // A placed element with a drawing reads the parameters the host now holds for it; any
    // other, or a failed read, takes the part's defaults. The loaded flag takes the result.
    virtual bool reload_parameters();

    std::uint32_t get_libpart_index() const { return index; }
    // The index here and in the record copy.
    void set_libpart_index(std::uint32_t value);

    // ---- Kinds and factories.
    // The kind of a filled part record: 5 lamp, 3 door, 2 window, 6 zone stamp, else 4.
    static std::uint32_t part_kind(const Libpart_record& part);
    // The wrapper of the part at the index; null when the host cannot read the part or its
    // kind has no factory. The caller owns it.
    static std::unique_ptr<Archi_element> create_from_index(std::uint32_t index,
                                                            std::uint32_t variation);
    // Gives the kind its wrapper's factory (null: none). The element classes register theirs
    // when the framework starts (Archi_element_factories, framework/elements/element_factories.h).
    static void register_part_factory(std::uint32_t kind, Part_factory factory);
    // The wrapper of the part of that name (a name holding "." is a file name) in the library,
    // or the project's when null; null when the part is not found or cannot be read.
    static std::unique_ptr<Archi_element>
    create_from_name(const std::string& name, Archi_library* library, std::uint32_t variation);

    // The subtype identifiers (door, window, light, zone stamp) as found so far; empty when
    // not found yet.
    static std::string subtype_id(std::uint32_t kind);
    // Looks the templates up again in the project's library; the second language set wins.
    static void load_subtype_ids();

  protected:
    std::string part_name() const override;
    // The project's drawing, for writes of an element that has none yet.
    static Archi_drawing* project_plan();

    // ---- The writes every library-part element makes with its record part.
    // The concrete class's record part into a zeroed whole record (with the element's header),
    // and back out of one.
    virtual void record_out(Element_record& record) const = 0;
    virtual void record_in(const Element_record& record) = 0;
    // The memo a write sends: the exported one, else the placed one; false, with nothing left
    // to dispose, without either.
    bool memo_for_write(Memo_record& memo);
    // One write: a placed element is changed in place, a new one created. A null mask is the
    // record itself; a null memo is obtained (and disposed) here.
    bool write_pass(const Element_record* mask, const Memo_record* memo);
    // Places the element in the drawing (its own when null) with its memo.
    bool create_pass(Archi_drawing* drawing);
    // A write, the index found when still missing, the host's parameters re-read, a write
    // again. A failure after the first write (the host's parameters among them) leaves that
    // write in the project.
    bool store_in_two_passes();
    // Placed, the host's parameters re-read, written again.
    bool create_in_two_passes(Archi_drawing* drawing);
    // The record part and header from the project; the memo is not re-read.
    bool read_record();

  private:
    bool read_default_parameters();
    // The parameters the host holds for the placed element ('OPAR', 'GPAR', 'CPAR'), whether
    // the host answered; false without an answer or a list that does not read.
    bool fetch_placed_parameters(bool& answered);

    std::uint32_t index = 0;
};

} // namespace Archi_frame
