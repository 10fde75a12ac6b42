// The host's answers about the project's stories and attributes as the add-on reads them: the
// story list ('GSTO'), and the attribute tables walked type by type (slots 54 and 55) with the
// composites' skins and the layer combinations' states (slot 79), each answer claiming counts
// its handle may not hold.
// Input: a selector byte (0 stories, 1 attributes). Stories: first, last and current (i16 each),
// a byte refusing the call when odd, then the records' bytes. Attributes: the count every type
// claims (i8), a u32 of holes (bit k: index k mod 32 is refused), the type to walk (a byte,
// 0 every type), the 968 bytes of the record every index answers (its type and index are the
// asked ones), then the definition handle's bytes.
// Nothing is read past a handle; a story list holds its records only when the handle holds as
// many as its first and last call for; every attribute's name ends within its field; skins and
// states are read as many as the record counts or refused with the message; the walk ends; no
// handle outlives the input.

#include "framework/app/application.h"
#include "framework/base/exception.h"
#include "framework/base/host_api.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_layer_combo.h"
#include "framework/database/specification.h"
#include "framework/base/story_list.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/api/attribute_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/project_records.h"
#include "platform/api/slot_functions.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{

namespace api = platform::api;
namespace pr = platform::api::project;
using Archi_frame::Archi_exception;

struct Answers
{
    std::int16_t count = 0;
    std::uint32_t holes = 0;
    pr::Attribute_record record;
    std::string definition;
    std::size_t calls = 0;
};
Answers answers;

api::Host_result attribute_count(std::uint32_t, std::int16_t* count)
{
    *count = answers.count;
    return 0;
}

api::Host_result attribute_get(pr::Attribute_record* record)
{
    ++answers.calls;
    const std::uint32_t type = record->type;
    const std::int16_t index = record->index;
    if (index < 1 || index > answers.count || (answers.holes >> (index % 32) & 1) != 0)
        return api::err_not_found;
    std::memcpy(static_cast<void*>(record), &answers.record, sizeof *record);
    record->type = type;
    record->index = index;
    return 0;
}

api::Host_result attribute_read_def(std::uint32_t type, std::int16_t,
                                    pr::Attribute_definition* definition)
{
    (type == 5 ? definition->skins : definition->layer_states) =
        fuzz::handle_of(answers.definition);
    return 0;
}

void check_stories(fuzz::Host_environment& environment, fuzz::Byte_reader& bytes)
{
    host::Host& host = environment.host();
    const auto first = bytes.take<std::int16_t>();
    const auto last = bytes.take<std::int16_t>();
    const auto current = bytes.take<std::int16_t>();
    const bool refuse = (bytes.take<std::uint8_t>() & 1) != 0;
    const std::string records(bytes.rest());
    host.register_code(api::slot_host_environment_call, api::fourcc("GSTO"),
                       [=](void* p1, void*, void*) -> api::Host_result
                       {
                           auto& info = *static_cast<pr::Story_info*>(p1);
                           info.first = first;
                           info.last = last;
                           info.current = current;
                           info.stories = fuzz::handle_of(records);
                           return refuse ? api::err_bad_argument : api::err_ok;
                       });
    environment.hand_over();
    Archi_frame::Archi_story_list list;
    const long claimed = long(last) - long(first) + 1;
    const long held = long(records.size() / sizeof(pr::Story_record));
    const bool complete = !refuse && claimed <= held;
    FUZZ_CHECK(list.load() == complete);
    FUZZ_CHECK(list.get_count() == (complete && claimed > 0 ? claimed : 0));
    for (std::int32_t i = 0; i < list.get_count(); ++i)
    {
        const Archi_frame::Archi_story& story = list.get_at(i);
        FUZZ_CHECK(!story.is_null() && story.get_name().size() <= sizeof pr::Story_record::name);
        FUZZ_CHECK(story.get_name().find('\0') == std::string::npos);
    }
    FUZZ_CHECK(list.get_at(list.get_count()).is_null());
    const Archi_frame::Archi_story& now = list.get_current();
    FUZZ_CHECK(now.is_null() || now.get_index() == current);
}

// The attribute's skins or states, as many as its record counts, or the refusal.
void check_definition(Archi_frame::Archi_attribute& attribute)
{
    if (auto* wall = dynamic_cast<Archi_frame::Archi_comp_wall*>(&attribute))
    {
        try
        {
            wall->load_skins();
        }
        catch (const Archi_exception& refused)
        {
            FUZZ_CHECK(refused.get_message() == "Error retrieving composite memo data.");
            return;
        }
        const std::int16_t skins = wall->skin_count();
        FUZZ_CHECK(skins >= 0 && answers.definition.size() >= std::size_t(skins) * 24);
        if (skins > 0)
            (void)wall->fill(skins - 1);
        (void)wall->core_thickness();
        (void)wall->thickness_before_core();
    }
    else if (auto* combination = dynamic_cast<Archi_frame::Archi_layer_combo*>(&attribute))
    {
        try
        {
            combination->load_layers();
        }
        catch (const Archi_exception& refused)
        {
            FUZZ_CHECK(refused.get_message() == "Error retrieving layer combination memo data.");
            return;
        }
        const std::int16_t states = combination->state_count();
        FUZZ_CHECK(states >= 0 && answers.definition.size() >= std::size_t(states) * 8);
        if (states > 0)
            (void)combination->layer(states - 1);
    }
}

void check_attributes(fuzz::Host_environment& environment, fuzz::Byte_reader& bytes)
{
    host::Host& host = environment.host();
    answers = Answers();
    answers.count = bytes.take<std::int8_t>();
    answers.holes = bytes.take<std::uint32_t>();
    const std::uint32_t type = bytes.take<std::uint8_t>() % 16;
    const std::string_view record = bytes.take_bytes(sizeof answers.record);
    std::memcpy(static_cast<void*>(&answers.record), record.data(), record.size());
    answers.definition = std::string(bytes.rest());
    host.set_slot_typed<api::slot_host_attribute_count>(&attribute_count);
    host.set_slot_typed<api::slot_host_attribute_get>(&attribute_get);
    host.set_slot_typed<api::slot_host_attribute_read_def>(&attribute_read_def);
    environment.hand_over();

    Archi_frame::Archi_specification specification(nullptr);
    // Every index of every type once, and a step past the end.
    const std::size_t most = 16 * std::size_t(answers.count > 0 ? answers.count : 0) + 2;
    std::size_t steps = 0;
    if (specification.set_type(type))
    {
        do
        {
            FUZZ_CHECK(++steps <= most);
            const pr::Attribute_record& current = specification.current();
            FUZZ_CHECK(strnlen(current.name, sizeof current.name) < sizeof current.name);
            std::unique_ptr<Archi_frame::Archi_attribute> made(specification.get_attribute(
                std::int16_t(specification.current_index()), specification.current_type()));
            if (made != nullptr)
                check_definition(*made);
        } while (specification.next());
    }
    FUZZ_CHECK(answers.calls <= 4 * most + 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    if ((bytes.take<std::uint8_t>() & 1) == 0)
        check_stories(environment, bytes);
    else
        check_attributes(environment, bytes);
    Archi_frame::Archi_application::instance().drop_context();
    return 0;
}
