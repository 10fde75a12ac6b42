// Default settings of the column, beam, lamp, text, label and hotspot types.

#include "host/element_type_defaults.h"

#include "host/element_store.h"
#include "platform/api/beam_record.h"
#include "platform/api/column_record.h"
#include "platform/api/hotspot_record.h"
#include "platform/api/label_record.h"
#include "platform/api/text_record.h"

#include <cstring>

namespace host
{

namespace
{

// Gives a host its default element settings: helpers set a few fields of a typed record,
// whole_record widens it to a full element record, and set_default files that under a type and
// variation. install_element_type_defaults writes the whole set. The two label setters replace
// just the entry for type 16, variation 0, so the last one to run decides the default label, and a
// later install puts the text label back.
el::Column_record default_column()
{
    el::Column_record column;
    column.pen1 = column.pen2 = column.pen3 = 1;
    column.pen4 = column.pen5 = column.pen6 = 2;
    column.fill1 = column.fill2 = 1;
    column.line_type = 1;
    column.material = 1;
    column.width = column.depth = 0.3;
    column.height = 3.0;
    return column;
}

el::Beam_record default_beam()
{
    el::Beam_record beam;
    beam.pen1 = beam.pen2 = beam.pen3 = beam.pen4 = 1;
    beam.line_type1 = beam.line_type2 = beam.line_type3 = 1;
    beam.fill = 1;
    beam.material1 = beam.material2 = beam.material3 = beam.material4 = beam.material5 = 1;
    beam.height = 0.5;
    beam.depth = 0.3;
    return beam;
}

el::Text_record default_text()
{
    el::Text_record text;
    text.pen = 1;
    text.font = 1;
    text.anchor = 4;
    text.box_width = 20.0;
    text.box_height = 5.0;
    return text;
}

el::Label_record text_label(std::uint32_t mode)
{
    el::Label_record label;
    label.pen_a = label.pen_b = label.pen_c = 1;
    label.font = 1;
    label.text_font = 1;
    label.kind = el::label_text;
    label.text_mode = mode;
    return label;
}

} // namespace

void install_element_type_defaults(Host& host)
{
    Element_store& store = element_store(host);
    store.set_default(2, 0, whole_record(default_column()));
    store.set_default(3, 0, whole_record(default_beam()));
    // Defaults are keyed by type and variation, so each lamp variation needs its own entry: with
    // lamp_variations at 2 the loop writes (7, 0) and (7, 1).
    for (std::uint32_t variation = 0; variation < lamp_variations; ++variation)
    {
        el::Object_record lamp;
        lamp.pen = lamp.pen2 = lamp.pen3 = lamp.pen4 = 1;
        lamp.a = lamp.b = 1.0;
        store.set_default(7, variation, whole_record(lamp));
    }
    store.set_default(15, 0, whole_record(default_text()));
    set_default_text_label(host, 0);
    el::Hotspot_record hotspot;
    hotspot.pen = 1;
    store.set_default(24, 0, whole_record(hotspot));
}

void set_default_symbol_label(Host& host, std::int32_t part,
                              const std::vector<Host_parameter>& parameters)
{
    el::Label_record label = text_label(0);
    label.kind = el::label_symbol;
    label.libpart_index = std::uint32_t(part);
    label.header.has_memo = 1;
    el::Memo_record memo;
    memo.parameters = make_parameter_handle(parameters);
    // The copy must be taken before the next line kills the handles; the stored bytes then stand
    // on their own.
    const Stored_memo stored = Stored_memo::from(&memo);
    dispose_memo_record(memo);
    element_store(host).set_default(16, 0, whole_record(label), stored);
}

void set_default_text_label(Host& host, std::uint32_t text_mode)
{
    // Passing no memo stores an empty one, so the parameters of an earlier symbol label do not
    // linger.
    element_store(host).set_default(16, 0, whole_record(text_label(text_mode)));
}

} // namespace host
