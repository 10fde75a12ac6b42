#pragma once

// Labels (host type 16): a symbol label ('SYMB' @328) is a placed library part with a
// parameter list, a text label ('TEXT') shows a text of its own; the first 544 bytes of the
// host's label record, a parameter memo and a text memo under one loaded flag.
//
// The memo in use follows the kind and the text mode at each call: a symbol label writes and
// reads its parameters, a text label in text mode 0 its text, and any other label (a text label
// in another mode, an unknown kind) none, so it passes no memo record and is never loaded. A
// store of a label whose header says a memo goes with it, when it uses none, is refused by the
// element base.
//
// store and create write twice: once to place the label, then, with the parameters the host
// now holds for it, again. A copy carries the parameters and the text together with the loaded
// flag it takes over.

#include "framework/elements/record_element.h"
#include "framework/elements/text_memo.h"
#include "framework/geometry/point.h"
#include "framework/libpart/parameter_memo.h"
#include "platform/api/label_record.h"

#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_label : public Archi_record_element<platform::api::element::Label_record, 16>,
                    public Archi_parameter_memo,
                    public Archi_text_memo
{
  public:
    using Label_record = platform::api::element::Label_record;
    static constexpr std::uint32_t symbol_kind = platform::api::element::label_symbol;
    static constexpr std::uint32_t text_kind = platform::api::element::label_text;

    // A new label: with `defaults` the host's default label settings, else a zeroed record of
    // type 16. Not placed, empty memos.
    explicit Archi_label(bool defaults = true) : Archi_record_element(defaults) {}
    Archi_label(const Element_record& from, Archi_drawing* drawing, const Part_reference* part)
        : Archi_record_element(from, drawing, part)
    {
    }
    Archi_label(const Archi_label& other);
    ~Archi_label() override;

    // The plan cursor's factory of type 16.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);
    // A new label from the host's default label settings; for kind 'SYMB' made a symbol label
    // of the part (text mode 0, the has-memo flag set), taking the default memo's parameters
    // when the default label already shows that part and otherwise none (the part's defaults
    // then load on first use). Any other kind: the default label unchanged. Null when the host
    // has no default label.
    static std::unique_ptr<Archi_label> make_default(std::uint32_t kind, std::uint32_t part);
    static Archi_label* cast(Archi_element* element);

    // ---- The life cycle.
    bool store() override { return store(nullptr, nullptr); }
    // Writes the label, takes the index when it has none, reads the host's parameters for it
    // and writes again; stops with false at the first step that fails (earlier writes stay).
    bool store(const Element_record* mask, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record and header again; the memo not loaded.
    bool read() override;

    // ---- The memo.
    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;
    void set_owner_modified() override { set_modified(); }

    // ---- Attributes: pens A, B and C (tested B, C, A); the font @108.
    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_font(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    void set_font(const Archi_attribute& attribute) override;

    // ---- Own operations.
    // The part's default parameters (slot 89) for a symbol label; false (the list cleared) for
    // any other. The loaded flag takes the result.
    virtual bool load_part_defaults();
    // A placed label with a drawing reads the parameters the host holds for it; any other takes
    // the part's defaults. The loaded flag takes the result.
    virtual bool reload_parameters();
    // Pen C (both), pen B and the font field, each marking the label modified.
    virtual void set_pen_c(const Archi_attribute& attribute);
    virtual void set_label_font(const Archi_attribute& attribute);
    virtual void set_pen_b(const Archi_attribute& attribute);
    virtual void set_pen_c_2(const Archi_attribute& attribute);

    // ---- Queries and setters; none of them marks the label modified.
    std::uint32_t get_kind() const { return record.kind; }
    bool is_symbol() const { return record.kind == symbol_kind; }
    // A symbol label, or a text label in text mode 0.
    bool uses_memo() const;
    // The name of the font at the text font index in the project's attributes; empty when
    // there is none.
    std::string get_font_name() const;
    // The index of the font of that name becomes the text font index; an unknown name changes
    // nothing.
    void set_font_name(const std::string& name);
    void set_text_mode(std::uint32_t mode) { record.text_mode = mode; }
    // Stored only on a symbol label.
    void set_symbol_flag(std::uint8_t flag);
    void set_symbol_value(double value);
    void set_target(std::uint32_t type, const Host_guid& guid);
    // A placed element becomes the labelled element; an unplaced one changes nothing.
    void attach_to(const Archi_element& element);
    // The first point the base, the second base + first offset, the third base + second
    // offset (plan only).
    void set_line_points(const Archi_point& base, const Archi_point& first,
                         const Archi_point& second);
    // The polar angle of the vector from the second point to the third.
    double line_angle() const;
    // The label settings of another label's record (nothing when it is no label's).
    void copy_settings_from(const Element_record& other);

  private:
    // The decision for an unplaced label: parameters (else the part's defaults) for a symbol
    // label, a non-empty text for any other.
    bool unplaced_loaded();
    bool write_once(bool as_new, const Element_record* mask, const Memo_record* memo,
                    Archi_drawing* drawing);
};

} // namespace Archi_frame
