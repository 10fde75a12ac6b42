#pragma once

// Splines (element type 23). The curve lives in the host's memo and is neither read nor written
// here: the spline's memo holds nothing, so every write sends the memo the project holds. A
// stored spline keeps its curve; a spline that is not placed has no curve and cannot be
// created.
//
// Also the identifier text at 136 that the spline, the polyline and the arc share.

#include "framework/database/memo.h"
#include "framework/elements/record_element.h"

#include "platform/api/drawing_records.h"

#include <memory>
#include <string>

namespace Archi_frame
{

// The zero-terminated identifier text at 136 of a record (at most its 16 bytes).
std::string get_record_id_string(const void* record);
// The first 15 characters of the text and a zero at 136; the byte at 151 is 0 afterwards.
void set_record_id_string(void* record, const std::string& text);

class Archi_spline_memo : public virtual Archi_memo
{
  public:
    // The spline's memo holds no data: each answers false.
    bool has_data() const { return false; }
    bool read_spline(const Memo_record& memo);
    bool write_spline(Memo_record& memo);
};

class Archi_spline : public Archi_record_element<platform::api::element::Spline_record, 23>,
                     public Archi_spline_memo
{
  public:
    // A new spline of the type alone: the host's defaults are not asked.
    Archi_spline() : Archi_record_element(false) {}
    Archi_spline(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_record_element(record, drawing, part)
    {
    }
    Archi_spline(const Archi_spline& other) = default;
    ~Archi_spline() override = default;

    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part)
    {
        return std::make_unique<Archi_spline>(record, drawing, part);
    }

    bool store() override { return store(nullptr, nullptr); }
    // Sends the memo the project holds (the spline's own holds nothing): a spline that is not
    // placed cannot be written.
    bool store(const Element_record* mask, const Memo_record* memo)
    {
        return write(this, false, mask, memo, nullptr);
    }
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing) { return write(this, true, nullptr, nullptr, drawing); }
    // The record again; the memo is marked not loaded.
    bool read() override;

    // The line-type field (106), as every drawing element answers it.
    std::uint16_t get_line_type_index() override
    {
        return static_cast<std::uint16_t>(record.line_type);
    }
    // Either pen.
    bool uses_pen(const Archi_attribute& attribute) override;
    // Both pens.
    void set_pen(const Archi_attribute& attribute) override;
    bool uses_line_type(const Archi_attribute& attribute) override;
    void set_line_type(const Archi_attribute& attribute) override;

    std::string get_id_string() override;
    void set_id_string(const std::string& text) override;

    // Each writes one field and marks the spline modified: the line type (as set_line_type),
    // the second pen (118), the first pen (104).
    virtual void set_spline_line_type(const Archi_attribute& attribute);
    virtual void set_second_pen(const Archi_attribute& attribute);
    virtual void set_first_pen(const Archi_attribute& attribute);

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;
};

} // namespace Archi_frame
