#pragma once

// Texts (host type 15): a block of text placed in the plan with a pen, a font, an anchor
// point, an angle and a box size in paper millimetres; the first 272 bytes of the host's text
// record and the content in the text memo.
//
// A text that is not placed counts as loaded exactly when its content is not empty: a new text
// without content cannot be exported, so store and create of it fail and nothing is created.
// read and the copy leave the memo not loaded, so a placed text reads its content again from
// the project and content set in memory but not stored is lost.

#include "framework/elements/record_element.h"
#include "framework/elements/text_memo.h"
#include "framework/geometry/box.h"
#include "platform/api/text_record.h"

#include <memory>

namespace Archi_frame
{

class Archi_text : public Archi_record_element<platform::api::element::Text_record, 15>,
                   public Archi_text_memo
{
  public:
    // A new text: with `defaults` the host's default text settings, else a zeroed record of
    // type 15. Not placed, no content.
    explicit Archi_text(bool defaults = true) : Archi_record_element(defaults) {}
    Archi_text(const Element_record& from, Archi_drawing* drawing, const Part_reference* part)
        : Archi_record_element(from, drawing, part)
    {
    }
    // The element, the record and the content; the memo not loaded.
    Archi_text(const Archi_text& other);
    ~Archi_text() override;

    // The plan cursor's factory of type 15.
    static std::unique_ptr<Archi_element> make(const Element_record& record, Archi_drawing* drawing,
                                               const Part_reference* part);

    bool store() override { return store(nullptr, nullptr); }
    bool store(const Element_record* mask, const Memo_record* memo);
    bool create() override { return create(nullptr); }
    bool create(Archi_drawing* drawing);
    // The record and header again; the memo not loaded.
    bool read() override;

    bool ensure_loaded() override;
    bool reload() override;
    bool load_from_host() override;
    bool export_memo(Memo_record& memo) override;

    bool uses_pen(const Archi_attribute& attribute) override;
    bool uses_font(const Archi_attribute& attribute) override;
    void set_pen(const Archi_attribute& attribute) override;
    void set_font(const Archi_attribute& attribute) override;
    // As set_font and set_pen.
    virtual void set_text_font(const Archi_attribute& attribute);
    virtual void set_text_pen(const Archi_attribute& attribute);

    // The box size in model units: the record's paper millimetres times the plan's scale
    // (0 without one) over 1000.
    double get_box_width() const;
    double get_box_height() const;
    double& angle_ref() { return record.angle; }
    // The box in plan around the text: the unrotated box centred on the location, grown for the
    // angle (modulo a full turn) and moved by the rotated offset from the anchor to the box's
    // centre. Always true.
    bool get_box(Archi_box& box) override;

    // The offset from the anchor point to the centre of an unrotated w by h box for an anchor
    // code (0 to 8, top left row by row to bottom right); (0, 0) for any other code.
    static Archi_point anchor_offset(std::uint32_t anchor, double w, double h);

  private:
    double scaled(double millimetres) const;
};

} // namespace Archi_frame
